import { memo, useEffect, useRef, useState, type FormEvent } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useCursorTooltip, type TooltipBind } from '../controls/CursorTooltip';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SearchSelect } from '../controls/SearchSelect';
import { useConfirmRemove } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { timeSlotDeleteImpact } from '../helpers/deleteImpact';
import { ALL_DAYS, WEEKDAYS } from '../helpers/domain';
import { useI18n } from '../i18n/I18nProvider';
import type { TextKey } from '../i18n/language';
import { useApi } from '../ipc/useApi';
import type { DayOfWeek, SlotKind, TimeSlotView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { CopyDayMenu } from './bell/CopyDayMenu';
import { OnCallRequiredStepper } from './bell/OnCallRequiredStepper';
import { TurnsDialog, type TurnsSection } from './bell/TurnsDialog';
import { DEFAULT_ON_CALL, formatSlotDuration, shownDays, slotsByDay } from './bell/weekSlots';
import '../controls/detailDialog.css';
import './bell/bell.css';

const WEEKDAYS_CHOICE = 'Weekdays';
type DayChoice = DayOfWeek | typeof WEEKDAYS_CHOICE;

interface SlotOperations {
  setOnCall: (slotId: string, count: number) => Promise<boolean>;
  remove: (slot: TimeSlotView) => void;
  copy: (from: DayOfWeek, to: DayOfWeek[]) => void;
}

export default function BellSchedulePage() {
  const api = useApi();
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const toast = useToast();
  const confirmRemove = useConfirmRemove();
  const location = useLocation();
  const navigate = useNavigate();
  const { bind, tooltip } = useCursorTooltip();
  const [day, setDay] = useState<DayChoice>('Monday');
  const [kind, setKind] = useState<SlotKind>('Class');
  const [startTime, setStartTime] = useState('08:00');
  const [endTime, setEndTime] = useState('09:00');
  const [onCall, setOnCall] = useState<number>(DEFAULT_ON_CALL.Class);
  const [busy, setBusy] = useState(false);
  const [dialog, setDialog] = useState<{ open: boolean; section: TurnsSection }>({ open: false, section: null });

  const focus = new URLSearchParams(location.search).get('focus');
  useEffect(() => {
    if (focus !== 'turns-assign' && focus !== 'turns-matrix') return;
    setDialog({ open: true, section: focus === 'turns-assign' ? 'assign' : 'matrix' });
    const params = new URLSearchParams(location.search);
    params.delete('focus');
    const search = params.toString();
    navigate({ pathname: location.pathname, search: search ? `?${search}` : '', hash: location.hash }, { replace: true });
  }, [focus, location.pathname, location.search, location.hash, navigate]);

  const latest = useRef({ current, mutateSchool, confirmRemove, toast, t });
  latest.current = { current, mutateSchool, confirmRemove, toast, t };
  const operations = useRef<SlotOperations>({
    setOnCall: (slotId, count) => {
      const { current: school, mutateSchool: run } = latest.current;
      return school ? run(() => api.setTimeSlotOnCallTeachersRequired(school.id, slotId, count)) : Promise.resolve(false);
    },
    remove: async (slot) => {
      const { current: school, mutateSchool: run, confirmRemove: ask, toast: notify, t: tr } = latest.current;
      if (!school) return;
      const ok = await ask({ name: `${slot.startTime}–${slot.endTime}`, details: timeSlotDeleteImpact(school, slot.id, tr) });
      if (ok && (await run(() => api.removeTimeSlot(school.id, slot.id)))) notify.success(tr('bell.slotRemovedToast'));
    },
    copy: (from, to) => {
      const { current: school, mutateSchool: run } = latest.current;
      if (school && to.length > 0) void run(() => api.copyDayTimeSlots(school.id, from, to));
    },
  }).current;

  if (!current) {
    return (
      <Page title={t('nav.bellSchedule')} description={t('bell.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    try {
      await mutateSchool(() =>
        day === WEEKDAYS_CHOICE
          ? api.addTimeSlotToDays(current.id, [...WEEKDAYS], startTime, endTime, onCall, kind)
          : api.addTimeSlot(current.id, day, startTime, endTime, onCall, kind),
      );
    } finally {
      setBusy(false);
    }
  };

  const dayOptions = [
    ...ALL_DAYS.map((d) => ({ id: d, label: t(`day.${d}` as TextKey) })),
    { id: WEEKDAYS_CHOICE, label: t('bell.dayWeekdays') },
  ];
  const kindOptions = [
    { id: 'Class', label: t('bell.kindClass') },
    { id: 'Break', label: t('bell.kindBreak') },
  ];
  const turnCount = current.turns.length;

  return (
    <Page
      title={t('nav.bellSchedule')}
      description={t('bell.desc')}
      actions={
        <button type="button" className="outline" onClick={() => setDialog({ open: true, section: null })}>
          {turnCount === 0 ? t('oncall.manageTurns') : t('oncall.manageTurnsCount', { count: turnCount })}
        </button>
      }
    >
      <div className="panel">
        <div className="panel-head">
          <span className="panel-title">{t('bell.addSlot')}</span>
          <span className="panel-meta">{t('common.totalCount', { count: current.bellSchedule.length })}</span>
        </div>
        <form className="row-form row-form-multi-5" onSubmit={submit}>
          <SearchSelect className="cell-select" options={dayOptions} value={day} onChange={(id) => setDay(id as DayChoice)} searchable={false} sorted={false} />
          <span {...bind(t('bell.slotType'))}>
            <SearchSelect
              className="cell-select"
              options={kindOptions}
              value={kind}
              ariaLabel={t('bell.slotType')}
              searchable={false}
              sorted={false}
              onChange={(id) => {
                const next = id as SlotKind;
                setKind(next);
                setOnCall(DEFAULT_ON_CALL[next]);
              }}
            />
          </span>
          <input type="time" value={startTime} aria-label={t('common.time')} onChange={(e) => setStartTime(e.target.value)} />
          <input type="time" value={endTime} aria-label={t('common.time')} onChange={(e) => setEndTime(e.target.value)} />
          <input
            type="number"
            min={0}
            step={1}
            value={onCall}
            title={t('bell.onCallRequired')}
            aria-label={t('bell.onCallRequired')}
            onChange={(e) => setOnCall(Math.max(0, e.target.value === '' ? 0 : Number(e.target.value)))}
          />
          <button type="submit" disabled={busy}>
            {t('bell.addSlot')}
          </button>
        </form>
      </div>
      {current.bellSchedule.length === 0 ? (
        <div className="panel">
          <EmptyState icon="bell" title={t('bell.emptyTitle')} hint={t('bell.emptyHint')} />
        </div>
      ) : (
        <WeekSlotGrid slots={current.bellSchedule} operations={operations} bind={bind} />
      )}
      <TurnsDialog
        school={current}
        open={dialog.open}
        initialSection={dialog.section}
        onClose={() => setDialog({ open: false, section: null })}
        mutate={mutateSchool}
      />
      {tooltip}
    </Page>
  );
}

const WeekSlotGrid = memo(function WeekSlotGrid({ slots, operations, bind }: { slots: TimeSlotView[]; operations: SlotOperations; bind: TooltipBind }) {
  const { t } = useI18n();
  const byDay = slotsByDay(slots);
  const days = shownDays(byDay);
  return (
    <div className="week-grid" style={{ gridTemplateColumns: `repeat(${days.length}, minmax(0, 1fr))` }}>
      {days.map((day) => {
        const list = byDay.get(day) ?? [];
        const periods = list.filter((s) => s.kind === 'Class').length;
        return (
          <div key={day} className="week-day" data-day={day}>
            <div className="week-day-head">
              <div>
                <div className="week-day-name">{t(`day.${day}` as TextKey)}</div>
                <div className="panel-meta">{periods === 1 ? t('bell.periodCountOne') : t('bell.periodCountMany', { count: periods })}</div>
              </div>
              {list.length > 0 && days.length > 1 && (
                <CopyDayMenu day={day} targets={days.filter((d) => d !== day)} bind={bind} onCopy={(to) => operations.copy(day, to)} />
              )}
            </div>
            {list.length === 0 ? (
              <div className="week-day-empty faint">—</div>
            ) : (
              list.map((slot) => <BellSlotCard key={slot.id} slot={slot} operations={operations} bind={bind} />)
            )}
          </div>
        );
      })}
    </div>
  );
});

function BellSlotCard({ slot, operations, bind }: { slot: TimeSlotView; operations: SlotOperations; bind: TooltipBind }) {
  const { t } = useI18n();
  const duration = formatSlotDuration(slot.startTime, slot.endTime);
  return (
    <div className={`bell-slot ${slot.kind === 'Class' ? 'is-class' : 'is-break'}`}>
      <div className="bell-slot-kind mono">{t(slot.kind === 'Class' ? 'bell.kindClass' : 'bell.kindBreak')}</div>
      <div className="bell-slot-time mono">
        {`${slot.startTime}–${slot.endTime}`}
        {duration !== '' && ` · ${duration}`}
      </div>
      <div className="bell-slot-foot" onPointerDown={(e) => e.stopPropagation()}>
        <OnCallRequiredStepper value={slot.onCallTeachersRequired} onChange={(count) => operations.setOnCall(slot.id, count)} bind={bind} />
      </div>
      <button
        type="button"
        className="icon bell-slot-remove"
        aria-label={t('bell.removeSlot')}
        onPointerDown={(e) => e.stopPropagation()}
        onClick={() => operations.remove(slot)}
      >
        ×
      </button>
    </div>
  );
}
