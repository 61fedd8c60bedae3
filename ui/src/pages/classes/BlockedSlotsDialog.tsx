import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { EmptyState } from '../../controls/Page';
import { Modal } from '../../feedback/Modal';
import { WEEKDAYS } from '../../helpers/domain';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { ClassGroupView, SchoolView } from '../../ipc/types';
import { useSchoolCommand } from '../setup/schoolCommand';
import { blockGrid, columnSlots, rowSlots, type Cell } from './blockGrid';
import {
  enter,
  idlePainter,
  keyCell,
  lineShownBlocked,
  pressCell,
  pressLine,
  release,
  settle,
  shownBlocked,
  type PainterState,
  type PainterStep,
  type SlotChange,
} from './slotPainter';

const isActivation = (event: KeyboardEvent) => event.key === 'Enter' || event.key === ' ';

// Pointer capture would keep a pen or finger on the first cell; painting needs the cells it crosses.
const uncapture = (event: PointerEvent<HTMLElement>) => {
  if (event.currentTarget.hasPointerCapture?.(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
};

function BlockedSlotsGrid({ school, group }: { school: SchoolView; group: ClassGroupView }) {
  const api = useApi();
  const { t } = useI18n();
  const run = useSchoolCommand();
  const grid = useMemo(() => blockGrid(school.bellSchedule), [school.bellSchedule]);
  const stored = useMemo(
    () => new Set(school.classGroupSlotBlocks.filter((b) => b.classGroupId === group.id).map((b) => b.timeSlotId)),
    [school.classGroupSlotBlocks, group.id],
  );
  const [painter, setPainter] = useState<PainterState>(idlePainter);
  const current = useRef(painter);
  const storedRef = useRef(stored);
  storedRef.current = stored;

  const update = useCallback((next: PainterState) => {
    current.current = next;
    setPainter(next);
  }, []);

  const send = useCallback(
    (change: SlotChange | null) =>
      change && change.slotIds.length > 0
        ? run((schoolId) => api.setClassGroupSlotBlocks(schoolId, group.id, change.slotIds, change.blocked))
        : Promise.resolve(false),
    [run, group.id],
  );

  const apply = useCallback(
    (step: PainterStep) => {
      update(step.state);
      void send(step.send);
    },
    [update, send],
  );

  useEffect(() => {
    const onRelease = () => {
      const step = release(current.current);
      if (step.sequence === null) return;
      const sequence = step.sequence;
      update(step.state);
      void send(step.send).finally(() => update(settle(current.current, sequence)));
    };
    window.addEventListener('pointerup', onRelease);
    window.addEventListener('pointercancel', onRelease);
    return () => {
      window.removeEventListener('pointerup', onRelease);
      window.removeEventListener('pointercancel', onRelease);
    };
  }, [send, update]);

  if (grid.periods.length === 0) {
    return <EmptyState compact icon="bell" title={t('classes.noClassSlots')} hint={t('common.defineBellFirst')} />;
  }

  const lineKey = (slotIds: string[]) => (event: KeyboardEvent) => {
    if (!isActivation(event)) return;
    event.preventDefault();
    void send({ slotIds, blocked: !lineShownBlocked(current.current, storedRef.current, slotIds) });
  };

  const cellHandlers = (cell: Cell, slotId: string) => ({
    onPointerDown: (event: PointerEvent<HTMLButtonElement>) => {
      if (event.button !== 0) return;
      event.preventDefault();
      uncapture(event);
      apply(pressCell(current.current, grid, storedRef.current, cell, event.shiftKey));
    },
    onPointerEnter: () => update(enter(current.current, [slotId], 'cell')),
    onKeyDown: (event: KeyboardEvent) => {
      if (!isActivation(event)) return;
      event.preventDefault();
      apply(keyCell(current.current, grid, storedRef.current, cell, event.shiftKey));
    },
  });

  const lineHandlers = (slotIds: string[], origin: 'col' | 'row') => ({
    onPointerDown: (event: PointerEvent<HTMLButtonElement>) => {
      if (event.button !== 0) return;
      event.preventDefault();
      uncapture(event);
      apply(pressLine(current.current, slotIds, origin, storedRef.current));
    },
    onPointerEnter: () => update(enter(current.current, slotIds, origin)),
    onKeyDown: lineKey(slotIds),
  });

  return (
    <table className="blocked-grid">
      <thead>
        <tr>
          <th>{t('common.time')}</th>
          {WEEKDAYS.map((day, column) => {
            const slotIds = columnSlots(grid, column);
            if (slotIds.length === 0) return <th key={day}>{t(`day.${day}`)}</th>;
            const blocked = lineShownBlocked(painter, stored, slotIds);
            return (
              <th key={day}>
                <button
                  type="button"
                  className={blocked ? 'blocked-toggle blocked-col is-blocked' : 'blocked-toggle blocked-col'}
                  aria-pressed={blocked}
                  title={t(blocked ? 'classes.unblockColTooltip' : 'classes.blockColTooltip')}
                  {...lineHandlers(slotIds, 'col')}
                >
                  {t(`day.${day}`)}
                </button>
              </th>
            );
          })}
          <th>{t('classes.blockRowHeader')}</th>
        </tr>
      </thead>
      <tbody>
        {grid.periods.map((period, row) => {
          const slotIds = rowSlots(grid, row);
          const rowBlocked = lineShownBlocked(painter, stored, slotIds);
          return (
            <tr key={`${period.start}-${period.end}`}>
              <th scope="row" className="blocked-time">
                {period.start}–{period.end}
              </th>
              {grid.cells[row].map((slot, column) => {
                if (!slot) return <td key={column} />;
                const blocked = shownBlocked(painter, stored, slot.id);
                return (
                  <td key={column}>
                    <button
                      type="button"
                      data-slot-id={slot.id}
                      className={blocked ? 'blocked-toggle blocked-cell is-blocked' : 'blocked-toggle blocked-cell'}
                      aria-pressed={blocked}
                      title={t(blocked ? 'classes.blockedTooltip' : 'classes.freeTooltip')}
                      {...cellHandlers({ row, column }, slot.id)}
                    >
                      {blocked ? t('classes.blockedLabel') : '—'}
                    </button>
                  </td>
                );
              })}
              <td>
                <button
                  type="button"
                  className={rowBlocked ? 'blocked-toggle blocked-row is-blocked' : 'blocked-toggle blocked-row'}
                  aria-pressed={rowBlocked}
                  title={t(rowBlocked ? 'classes.unblockRowTooltip' : 'classes.blockRowTooltip')}
                  {...lineHandlers(slotIds, 'row')}
                >
                  {t(rowBlocked ? 'classes.unblockRowLabel' : 'classes.blockRowLabel')}
                </button>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

export function BlockedSlotsDialog({ school, group, onClose }: { school: SchoolView; group: ClassGroupView | null; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <Modal open={group !== null} onClose={onClose} className="blocked-dialog" exitMs={170}>
      {group && (
        <div className="blocked-content">
          <div className="blocked-head">
            <div>
              <div className="eyebrow">{t('classes.blockedSlots')}</div>
              <h2 className="blocked-title">{group.name}</h2>
              <p className="muted blocked-hint">{t('classes.blockHint')}</p>
            </div>
            <button type="button" className="icon" aria-label={t('common.closeAria')} onClick={onClose}>
              ×
            </button>
          </div>
          <div className="blocked-body">
            <BlockedSlotsGrid key={group.id} school={school} group={group} />
          </div>
        </div>
      )}
    </Modal>
  );
}
