import { useEffect, useMemo, useRef, useState, type CSSProperties, type MouseEvent } from 'react';
import { CardPinBadge, ContextMenu, type ContextMenuModel } from '../controls/Cards';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SearchSelect } from '../controls/SearchSelect';
import { useConfirm } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { WEEKDAYS } from '../helpers/domain';
import { useI18n } from '../i18n/I18nProvider';
import { countText, type TextKey } from '../i18n/language';
import { useApi } from '../ipc/useApi';
import type { RosterPin, TimeSlotView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { naturalCompare } from '../search/naturalCompare';
import { Icon } from '../controls/Icon';
import { groupPins, pinContext, pinOptions, pinRows, pinnedRun } from './pins/pinPlan';
import './pins/pins.css';

/** Whether an arrow key belongs to a field being typed in. */
function typingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}

export default function PinsPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const toast = useToast();
  const confirm = useConfirm();
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [menu, setMenu] = useState<ContextMenuModel | null>(null);

  const options = useMemo(
    () => [...(current?.classGroups ?? [])].sort((a, b) => naturalCompare(a.name, b.name)).map((g) => ({ id: g.id, label: g.name })),
    [current?.classGroups],
  );
  const groupId = options.some((o) => o.id === chosenId) ? chosenId : (options[0]?.id ?? null);
  const context = useMemo(() => (current ? pinContext(current, groupId) : null), [current, groupId]);

  const keys = useRef({ options, groupId, menuOpen: menu !== null });
  keys.current = { options, groupId, menuOpen: menu !== null };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'ArrowRight' && event.key !== 'ArrowLeft') return;
      const { options: list, groupId: id, menuOpen } = keys.current;
      if (event.metaKey || event.ctrlKey || event.altKey || menuOpen || list.length < 2 || typingTarget(event.target)) return;
      const index = list.findIndex((o) => o.id === id);
      const step = event.key === 'ArrowRight' ? 1 : -1;
      event.preventDefault();
      setChosenId(list[(index + step + list.length) % list.length].id);
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  if (!current || !context) {
    return (
      <Page title={t('nav.pins')} description={t('pins.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const school = current;
  const rows = pinRows(school.bellSchedule);
  const withSlots = WEEKDAYS.filter((day) => school.bellSchedule.some((s) => s.dayOfWeek === day));
  const days = withSlots.length > 0 ? withSlots : [...WEEKDAYS];
  const slotAt = new Map<string, TimeSlotView>();
  for (const slot of school.bellSchedule) {
    const key = `${slot.dayOfWeek}|${slot.startTime.slice(0, 5)}|${slot.endTime.slice(0, 5)}`;
    if (!slotAt.has(key)) slotAt.set(key, slot);
  }
  const pinsOfGroup = groupPins(school, groupId);
  const chipsBySlot = new Map<string, RosterPin[]>();
  for (const pin of pinsOfGroup) chipsBySlot.set(pin.timeSlotId, [...(chipsBySlot.get(pin.timeSlotId) ?? []), pin]);
  const groupName = options.find((o) => o.id === groupId)?.label ?? '';

  const pin = async (pins: RosterPin[], label: string) => {
    if (pins.length === 0) return;
    if (await mutateSchool(() => api.pinRosterSlots(school.id, pins))) toast.success(t('pins.pinnedToast', { label }));
  };
  const unpin = (pins: RosterPin[]) => {
    if (pins.length > 0) void mutateSchool(() => api.unpinRosterSlots(school.id, pins));
  };

  const openCell = (event: MouseEvent, slot: TimeSlotView) => {
    event.preventDefault();
    const items = pinOptions(context, slot).map((option) => ({
      key: option.key,
      label: t(option.label.key, option.label.params),
      onSelect: () => void pin(option.pins, option.toastLabel),
    }));
    if (items.length > 0) setMenu({ x: event.clientX, y: event.clientY, items });
  };
  const openChip = (event: MouseEvent, chip: RosterPin) => {
    event.preventDefault();
    event.stopPropagation();
    const run = pinnedRun(context, chip);
    const label =
      chip.kind === 'electiveBlockSlot'
        ? run.length > 1
          ? t('pins.menuUnpinElectiveBlock', { count: run.length })
          : t('pins.menuUnpinElective')
        : run.length > 1
          ? t('pins.menuUnpinBlock', { count: run.length })
          : t('pins.menuUnpin');
    setMenu({ x: event.clientX, y: event.clientY, items: [{ key: 'unpin', label, onSelect: () => unpin(run) }] });
  };
  const clearGroup = async () => {
    const ok = await confirm({
      title: t('pins.clearGroupTitle'),
      body:
        pinsOfGroup.length === 1
          ? t('pins.clearGroupBodySingle', { group: groupName })
          : t('pins.clearGroupBody', { count: pinsOfGroup.length, group: groupName }),
      confirmLabel: t('pins.clearGroup'),
    });
    if (ok) unpin(pinsOfGroup);
  };

  const chipView = (chip: RosterPin) => {
    if (chip.kind === 'session') {
      const subject = school.subjects.find((s) => s.id === chip.subjectId);
      return { name: subject?.name ?? '?', color: subject?.color, elective: false };
    }
    return { name: school.electives.find((b) => b.id === chip.electiveBlockId)?.name ?? '?', color: undefined, elective: true };
  };

  return (
    <Page title={t('nav.pins')} description={t('pins.desc')}>
      <div className="panel">
        <div className="panel-head">
          <span className="panel-title">{t('pins.gridTitle')}</span>
          <div className="pins-toolbar">
            <span className="pins-group-select">
              <SearchSelect options={options} value={groupId} sorted={false} ariaLabel={t('pins.chooseGroup')} onChange={setChosenId} />
            </span>
            {pinsOfGroup.length > 0 && (
              <button type="button" className="pins-group-chip" title={t('pins.clearGroup')} onClick={() => void clearGroup()}>
                <Icon name="pin" size={11} />
                {countText(t, 'pins.groupChip', pinsOfGroup.length)}
              </button>
            )}
          </div>
        </div>
        <p className="pins-hint muted">{t('pins.hint')}</p>
        {rows.length === 0 || groupId === null ? (
          <p className="pins-empty muted">{t('pins.empty')}</p>
        ) : (
          <div className="pins-scroll">
            <table className="pins-grid">
              <thead>
                <tr>
                  <th className="pins-time">{t('common.time')}</th>
                  {days.map((day) => (
                    <th key={day}>{t(`day.${day}` as TextKey)}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {rows.map((row) => (
                  <tr key={`${row.start}|${row.end}`}>
                    <td className="pins-time mono">{`${row.start}–${row.end}`}</td>
                    {days.map((day) => {
                      const slot = slotAt.get(`${day}|${row.start}|${row.end}`);
                      if (!slot) return <td key={day} />;
                      if (slot.kind !== 'Class') {
                        return (
                          <td key={day} className="pins-break faint">
                            {t('bell.break')}
                          </td>
                        );
                      }
                      if (context.blocked.has(slot.id)) {
                        return (
                          <td key={day} className="pins-blocked faint">
                            {t('pins.blockedSlot')}
                          </td>
                        );
                      }
                      const chips = chipsBySlot.get(slot.id) ?? [];
                      return (
                        <td key={day} className="pins-cell" data-slot={slot.id} onClick={(e) => openCell(e, slot)} onContextMenu={(e) => openCell(e, slot)}>
                          {chips.map((chip, i) => {
                            const view = chipView(chip);
                            return (
                              <button
                                key={i}
                                type="button"
                                className={`assignment-card pins-chip${view.elective ? ' assignment-card-elective' : ''}`}
                                style={view.color ? ({ '--card-color': view.color } as CSSProperties) : undefined}
                                title={t('pins.chipTooltip')}
                                onClick={(e) => openChip(e, chip)}
                                onContextMenu={(e) => openChip(e, chip)}
                              >
                                {view.elective && <Icon name="layers" size={11} />}
                                <span className="pins-chip-name">{view.name}</span>
                                <CardPinBadge />
                              </button>
                            );
                          })}
                        </td>
                      );
                    })}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </div>
      {menu && <ContextMenu menu={menu} onClose={() => setMenu(null)} />}
    </Page>
  );
}
