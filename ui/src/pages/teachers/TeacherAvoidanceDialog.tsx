import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { EmptyState } from '../../controls/Page';
import { Modal } from '../../feedback/Modal';
import { WEEKDAYS } from '../../helpers/domain';
import { useI18n } from '../../i18n/I18nProvider';
import type { TextKey } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { SchoolView, TeacherSlotAvoidanceLevel, TeacherView } from '../../ipc/types';
import { slotGrid, timeRows } from '../bell/slotRows';
import { DetailDialogHead } from '../../controls/DetailDialogHead';
import { applyMany, commonLevel, cycleOne, nextAvoidanceLevel, rectangleIds, type AvoidanceCommand, type AvoidanceLevel } from './avoidance';

type StrokeStart =
  | { kind: 'cell'; id: string; level: AvoidanceLevel }
  | { kind: 'col'; index: number; level: AvoidanceLevel }
  | { kind: 'row'; index: number; level: AvoidanceLevel };

interface PendingStroke {
  id: number;
  ids: Set<string>;
  level: AvoidanceLevel;
}

const CELL_TEXT: Record<string, TextKey> = { Soft: 'avoid.cellSoft', Strong: 'avoid.cellStrong', Blocked: 'avoid.cellBlocked' };
const CELL_TIP: Record<string, TextKey> = {
  Soft: 'avoid.tooltipSoft',
  Strong: 'avoid.tooltipStrong',
  Blocked: 'avoid.tooltipBlocked',
  none: 'avoid.tooltipFree',
};

export interface TeacherAvoidanceDialogProps {
  teacher: TeacherView | null;
  school: SchoolView;
  mutate: (operation: () => Promise<SchoolView>) => Promise<boolean>;
  onClose: () => void;
}

export function TeacherAvoidanceDialog({ teacher, school, mutate, onClose }: TeacherAvoidanceDialogProps) {
  return (
    <Modal open={teacher !== null} onClose={onClose} className="detail-dialog availability-dialog">
      {teacher && <AvoidanceContent teacher={teacher} school={school} mutate={mutate} onClose={onClose} />}
    </Modal>
  );
}

function AvoidanceContent({ teacher, school, mutate, onClose }: { teacher: TeacherView; school: SchoolView; mutate: TeacherAvoidanceDialogProps['mutate']; onClose: () => void }) {
  const api = useApi();
  const { t } = useI18n();
  const rows = useMemo(() => timeRows(school.bellSchedule), [school.bellSchedule]);
  const grid = useMemo(() => slotGrid(school.bellSchedule, rows, WEEKDAYS), [school.bellSchedule, rows]);
  const stored = useMemo(
    () =>
      new Map<string, TeacherSlotAvoidanceLevel>(
        school.teacherSlotAvoidances.filter((a) => a.teacherId === teacher.id).map((a) => [a.timeSlotId, a.level]),
      ),
    [school.teacherSlotAvoidances, teacher.id],
  );
  const columnIds = (column: number) => grid.flatMap((row) => (row[column] ? [row[column]!.id] : []));
  const rowIds = (row: number) => grid[row].flatMap((slot) => (slot ? [slot.id] : []));

  const [pending, setPending] = useState<PendingStroke | null>(null);
  const start = useRef<StrokeStart | null>(null);
  const anchor = useRef<{ row: number; column: number; level: AvoidanceLevel } | null>(null);
  const counter = useRef(0);
  const latest = useRef({ pending, stored, grid, school, teacher, mutate });
  latest.current = { pending, stored, grid, school, teacher, mutate };

  const send = (command: AvoidanceCommand | null): Promise<boolean> => {
    if (!command) return Promise.resolve(true);
    const { school: s, teacher: who, mutate: run } = latest.current;
    return run(() => {
      switch (command.kind) {
        case 'set':
          return api.setTeacherSlotAvoidance(s.id, who.id, command.timeSlotId, command.level);
        case 'clear':
          return api.clearTeacherSlotAvoidance(s.id, who.id, command.timeSlotId);
        default:
          return api.setTeacherSlotAvoidances(s.id, who.id, command.timeSlotIds, command.level);
      }
    });
  };
  const sendRef = useRef(send);
  sendRef.current = send;

  useEffect(() => {
    const release = () => {
      const begun = start.current;
      start.current = null;
      const stroke = latest.current.pending;
      if (stroke) {
        void sendRef.current(applyMany([...stroke.ids], stroke.level)).finally(() =>
          setPending((shown) => (shown?.id === stroke.id ? null : shown)),
        );
        return;
      }
      if (!begun) return;
      const { stored: levels, grid: cells } = latest.current;
      if (begun.kind === 'cell') void sendRef.current(cycleOne(begun.id, levels));
      else if (begun.kind === 'col') void sendRef.current(applyMany(cells.flatMap((row) => (row[begun.index] ? [row[begun.index]!.id] : [])), begun.level));
      else void sendRef.current(applyMany(cells[begun.index].flatMap((slot) => (slot ? [slot.id] : [])), begun.level));
    };
    window.addEventListener('pointerup', release);
    return () => window.removeEventListener('pointerup', release);
  }, []);

  const startIds = (begun: StrokeStart) =>
    begun.kind === 'cell' ? [begun.id] : begun.kind === 'col' ? columnIds(begun.index) : rowIds(begun.index);

  const enter = (kind: StrokeStart['kind'], ids: string[]) => {
    const begun = start.current;
    if (!begun || begun.kind !== kind) return;
    const current = latest.current.pending;
    if (!current) {
      counter.current += 1;
      const next: PendingStroke = { id: counter.current, ids: new Set([...startIds(begun), ...ids]), level: begun.level };
      latest.current.pending = next;
      setPending(next);
      return;
    }
    const added = ids.filter((id) => !current.ids.has(id));
    if (added.length === 0) return;
    const next = { ...current, ids: new Set([...current.ids, ...added]) };
    latest.current.pending = next;
    setPending(next);
  };

  const pressCell = (event: PointerEvent | KeyboardEvent, row: number, column: number, slotId: string) => {
    const held = anchor.current;
    if (event.shiftKey && held) {
      event.preventDefault();
      void send(applyMany(rectangleIds(grid, held, { row, column }), held.level));
      return true;
    }
    const level = nextAvoidanceLevel(stored.get(slotId) ?? null);
    anchor.current = { row, column, level };
    return false;
  };

  const keyActivate = (event: KeyboardEvent, action: () => void) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    action();
  };

  const shownLevel = (slotId: string): AvoidanceLevel =>
    pending?.ids.has(slotId) ? pending.level : stored.get(slotId) ?? null;

  return (
    <div className="detail-dialog-content">
      <DetailDialogHead eyebrow={t('teachers.slotsToAvoid')} title={teacher.fullName} subtitle={t('teachers.cycleHint')} onClose={onClose} />
      <div className="detail-dialog-body">
        {school.bellSchedule.length === 0 ? (
          <EmptyState compact icon="bell" title={t('teachers.noSlots')} hint={t('common.defineBellFirst')} />
        ) : (
          <>
            <table className="availability-grid">
              <thead>
                <tr>
                  <th className="availability-time">{t('common.time')}</th>
                  {WEEKDAYS.map((day, column) =>
                    columnIds(column).length > 0 ? (
                      <th key={day}>
                        <button
                          type="button"
                          className="ghost availability-day"
                          title={t('avoid.applyColTooltip')}
                          onPointerDown={() => {
                            start.current = { kind: 'col', index: column, level: nextAvoidanceLevel(commonLevel(columnIds(column), stored)) };
                          }}
                          onPointerEnter={() => enter('col', columnIds(column))}
                          onKeyDown={(e) => keyActivate(e, () => void send(applyMany(columnIds(column), nextAvoidanceLevel(commonLevel(columnIds(column), stored)))))}
                        >
                          {t(`day.${day}` as TextKey)}
                        </button>
                      </th>
                    ) : (
                      <th key={day}>{t(`day.${day}` as TextKey)}</th>
                    ),
                  )}
                  <th className="availability-week">{t('avoid.weekHeader')}</th>
                </tr>
              </thead>
              <tbody>
                {rows.map((row, r) => (
                  <tr key={`${row.startTime}|${row.endTime}`}>
                    <td className="availability-time mono">{`${row.startTime}–${row.endTime}`}</td>
                    {grid[r].map((slot, column) => {
                      if (!slot) return <td key={column} />;
                      const level = shownLevel(slot.id);
                      const name = level ?? 'none';
                      return (
                        <td key={column}>
                          <button
                            type="button"
                            className={`availability-toggle availability-toggle-${name}`}
                            title={t(CELL_TIP[name])}
                            aria-pressed={level !== null}
                            onPointerDown={(event) => {
                              if (pressCell(event, r, column, slot.id)) return;
                              start.current = { kind: 'cell', id: slot.id, level: anchor.current!.level };
                            }}
                            onPointerEnter={() => enter('cell', [slot.id])}
                            onKeyDown={(event) =>
                              keyActivate(event, () => {
                                if (!pressCell(event, r, column, slot.id)) void send(cycleOne(slot.id, stored));
                              })
                            }
                          >
                            {level ? t(CELL_TEXT[level]) : '—'}
                          </button>
                        </td>
                      );
                    })}
                    <td className="availability-week">
                      <button
                        type="button"
                        className="ghost availability-row"
                        title={t('avoid.applyRowTooltip')}
                        onPointerDown={() => {
                          start.current = { kind: 'row', index: r, level: nextAvoidanceLevel(commonLevel(rowIds(r), stored)) };
                        }}
                        onPointerEnter={() => enter('row', rowIds(r))}
                        onKeyDown={(e) => keyActivate(e, () => void send(applyMany(rowIds(r), nextAvoidanceLevel(commonLevel(rowIds(r), stored)))))}
                      >
                        ↔
                      </button>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            <div className="availability-legend">
              <span>
                <span className="avoid-dot is-soft" aria-hidden="true" />
                {t('avoid.legendSoft')}
              </span>
              <span>
                <span className="avoid-dot is-strong" aria-hidden="true" />
                {t('avoid.legendStrong')}
              </span>
              <span>
                <span className="avoid-dot is-blocked" aria-hidden="true" />
                {t('avoid.legendBlocked')}
              </span>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
