import { useEffect, useMemo, useRef, useState, type CSSProperties, type FormEvent } from 'react';
import { useCursorTooltip } from '../../controls/CursorTooltip';
import { EditableText } from '../../controls/EditableText';
import { EmptyState } from '../../controls/Page';
import { Stepper } from '../../controls/Stepper';
import { TrashIcon } from '../../controls/TrashIcon';
import { useConfirm } from '../../feedback/ConfirmProvider';
import { Modal } from '../../feedback/Modal';
import { useToast } from '../../feedback/ToastProvider';
import { WEEKDAYS } from '../../helpers/domain';
import { useI18n } from '../../i18n/I18nProvider';
import { countText, type TextKey } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { SchoolView } from '../../ipc/types';
import { DetailDialogHead } from '../DetailDialogHead';
import { slotGrid, timeRows } from './slotRows';
import { movedTurnOrder, onCallSlotsAmong, turnColor, turnDuties, turnFigures, validBrush } from './turns';

export type TurnsSection = 'assign' | 'matrix' | null;

export interface TurnsDialogProps {
  school: SchoolView;
  open: boolean;
  onClose: () => void;
  mutate: (operation: () => Promise<SchoolView>) => Promise<boolean>;
  initialSection: TurnsSection;
}

export function TurnsDialog({ school, open, onClose, mutate, initialSection }: TurnsDialogProps) {
  return (
    <Modal open={open} onClose={onClose} className="detail-dialog oncall-turns-dialog">
      {open && <TurnsContent school={school} onClose={onClose} mutate={mutate} initialSection={initialSection} />}
    </Modal>
  );
}

const swatch = (color: string) => ({ '--turn-color': color }) as CSSProperties;

function TurnsContent({ school, onClose, mutate, initialSection }: Omit<TurnsDialogProps, 'open'>) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const toast = useToast();
  const { bind, tooltip } = useCursorTooltip();
  const turnIds = school.turns.map((turn) => turn.id);
  const [newName, setNewName] = useState('');
  const [brushChoice, setBrush] = useState<string | null | undefined>(undefined);
  const brush = validBrush(brushChoice, turnIds);
  const [stroke, setStroke] = useState<Set<string> | null>(null);
  const accepted = useRef(false);
  const assignSection = useRef<HTMLElement>(null);
  const matrixSection = useRef<HTMLElement>(null);
  const hasTurns = school.turns.length > 0;
  const colorOf = new Map(school.turns.map((turn, i) => [turn.id, turnColor(i)]));
  const nameOf = new Map(school.turns.map((turn) => [turn.id, turn.name]));

  useEffect(() => {
    const target = initialSection === 'assign' ? assignSection.current : initialSection === 'matrix' ? matrixSection.current : null;
    target?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
  }, [initialSection]);

  const rows = useMemo(() => timeRows(school.bellSchedule), [school.bellSchedule]);
  const grid = useMemo(() => slotGrid(school.bellSchedule, rows, WEEKDAYS), [school.bellSchedule, rows]);
  const figures = useMemo(() => turnFigures(school), [school]);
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

  const addTurn = async (event: FormEvent) => {
    event.preventDefault();
    const name = newName.trim();
    if (name === '') return;
    if (await mutate(() => api.addTurn(school.id, name))) setNewName('');
  };
  const move = (index: number, direction: -1 | 1) => {
    const order = movedTurnOrder(turnIds, index, direction);
    if (order) void mutate(() => api.reorderTurns(school.id, order));
  };
  const removeTurn = async (turnId: string, name: string) => {
    const { teachers, duties } = turnDuties(school, turnId);
    const details = [t('oncall.removeTurnDetail')];
    if (teachers > 0) details.push(t('oncall.removeTurnOnCallDetail', { teachers, duties }));
    const ok = await confirm({
      title: t('oncall.removeTurnTitle'),
      body: t('oncall.removeTurnConfirm', { name }),
      details,
      danger: true,
      confirmLabel: t('common.delete'),
    });
    if (ok && (await mutate(() => api.removeTurn(school.id, turnId)))) toast.success(t('oncall.turnRemovedToast'));
  };

  const dayName = (day: string) => t(`day.${day}` as TextKey);
  const grandTotal = (() => {
    let sum = 0;
    for (const teacher of school.teachers) for (const count of Object.values(teacher.onCallByTurn)) sum += count;
    return sum;
  })();

  return (
    <div className="detail-dialog-content">
      <DetailDialogHead eyebrow={t('oncall.turnsEyebrow')} title={t('oncall.turnsTitle')} subtitle={t('oncall.turnsSubtitle')} onClose={onClose} />
      <div className="detail-dialog-body oncall-body">
        <section className="oncall-section">
          <div className="oncall-section-head">
            <span className="eyebrow">{t('oncall.turnsSectionTitle')}</span>
            <span className="panel-meta">{school.turns.length}</span>
          </div>
          {!hasTurns ? (
            <p className="muted">{t('oncall.noTurnsHint')}</p>
          ) : (
            <ul className="turn-list">
              {school.turns.map((turn, index) => (
                <li key={turn.id} className="turn-row" style={swatch(turnColor(index))}>
                  <span className="turn-swatch" aria-hidden="true" />
                  <EditableText
                    value={turn.name}
                    onSave={async (name) => {
                      if (!(await mutate(() => api.renameTurn(school.id, turn.id, name)))) throw new Error('rename turn failed');
                    }}
                  />
                  <span className="turn-row-actions">
                    <button type="button" className="icon" aria-label={t('oncall.moveUp')} title={t('oncall.moveUp')} disabled={index === 0} onClick={() => move(index, -1)}>
                      ↑
                    </button>
                    <button
                      type="button"
                      className="icon"
                      aria-label={t('oncall.moveDown')}
                      title={t('oncall.moveDown')}
                      disabled={index === school.turns.length - 1}
                      onClick={() => move(index, 1)}
                    >
                      ↓
                    </button>
                    <button type="button" className="icon icon-danger" aria-label={t('oncall.removeTurnAria', { name: turn.name })} onClick={() => void removeTurn(turn.id, turn.name)}>
                      <TrashIcon />
                    </button>
                  </span>
                </li>
              ))}
            </ul>
          )}
          <form className="turn-add" onSubmit={addTurn}>
            <input value={newName} placeholder={t('oncall.addTurnPlaceholder')} aria-label={t('oncall.addTurnPlaceholder')} onChange={(e) => setNewName(e.target.value)} />
            <button type="submit" disabled={newName.trim() === ''}>
              {t('oncall.addTurn')}
            </button>
          </form>
        </section>

        {hasTurns && (
          <section className="oncall-section" ref={assignSection}>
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
                  style={swatch(turnColor(index))}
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
                              style={name !== undefined ? swatch(colorOf.get(shown!)!) : undefined}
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
              <div className="turn-brush-note muted" style={swatch(colorOf.get(brush) ?? turnColor(0))}>
                <span className="turn-swatch" aria-hidden="true" />
                {t('oncall.brushActiveNote', { name: nameOf.get(brush) ?? '' })}
              </div>
            )}
          </section>
        )}

        {hasTurns && (
          <section className="oncall-section" ref={matrixSection}>
            <span className="eyebrow">{t('oncall.matrixTitle')}</span>
            <div className="oncall-overview">
              {school.turns.map((turn, index) => {
                const assigned = figures.assigned.get(turn.id) ?? 0;
                const required = figures.required.get(turn.id) ?? 0;
                return (
                  <div key={turn.id} className={`oncall-card${assigned < required ? ' is-short' : ''}`} style={swatch(turnColor(index))}>
                    <div className="oncall-card-name">
                      <span className="turn-swatch" aria-hidden="true" />
                      {turn.name}
                    </div>
                    <div className="oncall-card-figures mono">
                      <span {...bind(countText(t, 'oncall.assignedTooltip', assigned))}>{assigned}</span>
                      {' / '}
                      <span {...bind(countText(t, 'oncall.requiredTooltip', required))}>{required}</span>
                    </div>
                    <div className="oncall-card-caption faint">{t('oncall.assignedVsRequired')}</div>
                  </div>
                );
              })}
            </div>
            {school.teachers.length === 0 ? (
              <p className="muted">{t('oncall.noTeachersHint')}</p>
            ) : (
              <table className="list oncall-matrix">
                <thead>
                  <tr>
                    <th>{t('oncall.teacherColumn')}</th>
                    {school.turns.map((turn, index) => {
                      const conflict = figures.conflictTurns.has(turn.id);
                      return (
                        <th
                          key={turn.id}
                          className={conflict ? 'is-conflict' : undefined}
                          style={swatch(turnColor(index))}
                          {...(conflict ? bind(t('oncall.blockedTurnTooltip')) : {})}
                        >
                          <span className="turn-swatch" aria-hidden="true" />
                          {turn.name}
                        </th>
                      );
                    })}
                    <th>{t('oncall.totalColumn')}</th>
                  </tr>
                </thead>
                <tbody>
                  {school.teachers.map((teacher) => (
                    <tr key={teacher.id}>
                      <td>{teacher.fullName}</td>
                      {school.turns.map((turn) => {
                        const count = teacher.onCallByTurn[turn.id] ?? 0;
                        const open = figures.conflicts.get(`${teacher.id}|${turn.id}`);
                        return (
                          <td key={turn.id} className={open !== undefined ? 'is-conflict' : undefined} {...(open !== undefined ? bind(t('oncall.blockedCellTooltip', { count, open })) : {})}>
                            <Stepper
                              value={count}
                              min={0}
                              ariaLabel={t('oncall.teacherTurnAria', { teacher: teacher.fullName, turn: turn.name })}
                              onChange={(next) => mutate(() => api.setTeacherTurnOnCall(school.id, teacher.id, turn.id, next))}
                            />
                          </td>
                        );
                      })}
                      <td className="num">{Object.values(teacher.onCallByTurn).reduce((a, b) => a + b, 0)}</td>
                    </tr>
                  ))}
                </tbody>
                <tfoot>
                  <tr>
                    <td>{t('oncall.totalColumn')}</td>
                    {school.turns.map((turn) => (
                      <td key={turn.id} className="num">
                        {figures.assigned.get(turn.id) ?? 0}
                      </td>
                    ))}
                    <td className="num">{grandTotal}</td>
                  </tr>
                </tfoot>
              </table>
            )}
          </section>
        )}
      </div>
      {tooltip}
    </div>
  );
}
