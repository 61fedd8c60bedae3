import { useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { EmptyState } from '../../controls/Page';
import { useConfirm } from '../../feedback/ConfirmProvider';
import { WEEKDAYS } from '../../helpers/domain';
import { useI18n } from '../../i18n/I18nProvider';
import { countText, type TextKey } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { SchoolView } from '../../ipc/types';
import { slotGrid, timeRows } from './slotRows';
import { onCallSlotsAmong, turnColor, turnSwatch, validBrush } from './turns';

export interface TurnPainterSectionProps {
  school: SchoolView;
  mutate: (operation: () => Promise<SchoolView>) => Promise<boolean>;
  sectionRef: RefObject<HTMLElement | null>;
}

/**
 * The brushes and the week's slots they paint with a turn, a stroke at a time. Mounted with the
 * dialog, so the brush and the accepted warning last while the school has no turns.
 */
export function TurnPainterSection({ school, mutate, sectionRef }: TurnPainterSectionProps) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const turnIds = school.turns.map((turn) => turn.id);
  const [brushChoice, setBrush] = useState<string | null | undefined>(undefined);
  const brush = validBrush(brushChoice, turnIds);
  const [stroke, setStroke] = useState<Set<string> | null>(null);
  const accepted = useRef(false);
  const hasTurns = school.turns.length > 0;
  const colorOf = new Map(school.turns.map((turn, i) => [turn.id, turnColor(i)]));
  const nameOf = new Map(school.turns.map((turn) => [turn.id, turn.name]));

  const rows = useMemo(() => timeRows(school.bellSchedule), [school.bellSchedule]);
  const grid = useMemo(() => slotGrid(school.bellSchedule, rows, WEEKDAYS), [school.bellSchedule, rows]);
  const columnIds = (column: number) => grid.flatMap((row) => (row[column] ? [row[column]!.id] : []));
  const rowIds = (row: number) => grid[row].flatMap((slot) => (slot ? [slot.id] : []));

  const apply = async (ids: string[]) => {
    if (ids.length === 0) return;
    if (brush === null && !accepted.current) {
      const count = onCallSlotsAmong(school.bellSchedule, ids);
      if (count > 0) {
        const ok = await confirm({
          title: t('oncall.noTurnWarnTitle'),
          body: t('oncall.noTurnWarnBody'),
          details: [countText(t, 'oncall.noTurnWarnDetail', count)],
          danger: true,
          confirmLabel: t('oncall.noTurnWarnConfirm'),
        });
        if (!ok) return;
        accepted.current = true;
      }
    }
    await mutate(() => api.setTimeSlotsTurn(school.id, ids, brush));
  };
  const applyRef = useRef(apply);
  applyRef.current = apply;
  const strokeRef = useRef(stroke);
  strokeRef.current = stroke;

  useEffect(() => {
    const release = () => {
      const ids = strokeRef.current;
      if (!ids) return;
      strokeRef.current = null;
      setStroke(null);
      void applyRef.current([...ids]);
    };
    window.addEventListener('pointerup', release);
    return () => window.removeEventListener('pointerup', release);
  }, []);

  const dayName = (day: string) => t(`day.${day}` as TextKey);

  if (!hasTurns) return null;
  return (
    <section className="oncall-section" ref={sectionRef}>
      <span className="eyebrow">{t('oncall.assignTitle')}</span>
      <p className="muted">{t('oncall.assignHint')}</p>
      <div className="turn-brushes" role="radiogroup" aria-label={t('oncall.brushLabel')}>
        {school.turns.map((turn, index) => (
          <button
            key={turn.id}
            type="button"
            role="radio"
            aria-checked={brush === turn.id}
            className={`turn-brush${brush === turn.id ? ' is-active' : ''}`}
            style={turnSwatch(turnColor(index))}
            onClick={() => setBrush(turn.id)}
          >
            <span className="turn-swatch" aria-hidden="true" />
            {turn.name}
          </button>
        ))}
        <button type="button" role="radio" aria-checked={brush === null} className={`turn-brush is-none${brush === null ? ' is-active' : ''}`} onClick={() => setBrush(null)}>
          {t('oncall.brushUnassigned')}
        </button>
      </div>
      {school.bellSchedule.length === 0 ? (
        <EmptyState compact icon="bell" title={t('oncall.noSlotsTitle')} hint={t('common.defineBellFirst')} />
      ) : (
        <table className="turn-painter">
          <thead>
            <tr>
              <th className="turn-painter-time">{t('common.time')}</th>
              {WEEKDAYS.map((day, column) => (
                <th key={day}>
                  {columnIds(column).length > 0 ? (
                    <button type="button" className="ghost size-sm" title={t('oncall.assignColTooltip')} onClick={() => void apply(columnIds(column))}>
                      {dayName(day)}
                    </button>
                  ) : (
                    dayName(day)
                  )}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, r) => (
              <tr key={`${row.startTime}|${row.endTime}`}>
                <td className="turn-painter-time">
                  <button type="button" className="ghost size-sm mono" title={t('oncall.assignRowTooltip')} onClick={() => void apply(rowIds(r))}>
                    {`${row.startTime}–${row.endTime}`}
                  </button>
                </td>
                {grid[r].map((slot, column) => {
                  if (!slot) return <td key={column} />;
                  const shown = stroke?.has(slot.id) ? brush : slot.turnId;
                  const name = shown !== null ? nameOf.get(shown) : undefined;
                  return (
                    <td key={column}>
                      <div
                        className={`turn-cell${name !== undefined ? ' has-turn' : ''}`}
                        style={name !== undefined ? turnSwatch(colorOf.get(shown!)!) : undefined}
                        title={name ?? t('oncall.brushUnassigned')}
                        data-slot={slot.id}
                        onPointerDown={(event) => {
                          event.preventDefault();
                          const next = new Set([slot.id]);
                          strokeRef.current = next;
                          setStroke(next);
                        }}
                        onPointerEnter={() => {
                          const current = strokeRef.current;
                          if (!current || current.has(slot.id)) return;
                          const next = new Set([...current, slot.id]);
                          strokeRef.current = next;
                          setStroke(next);
                        }}
                      >
                        {name ?? '—'}
                      </div>
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {brush !== null && (
        <div className="turn-brush-note muted" style={turnSwatch(colorOf.get(brush) ?? turnColor(0))}>
          <span className="turn-swatch" aria-hidden="true" />
          {t('oncall.brushActiveNote', { name: nameOf.get(brush) ?? '' })}
        </div>
      )}
    </section>
  );
}
