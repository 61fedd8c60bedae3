import { useMemo, type RefObject } from 'react';
import type { TooltipBind } from '../../controls/CursorTooltip';
import { Stepper } from '../../controls/Stepper';
import { useI18n } from '../../i18n/I18nProvider';
import { countText } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { SchoolView } from '../../ipc/types';
import { turnColor, turnFigures, turnSwatch } from './turns';

export interface TurnMatrixSectionProps {
  school: SchoolView;
  mutate: (operation: () => Promise<SchoolView>) => Promise<boolean>;
  sectionRef: RefObject<HTMLElement | null>;
  bind: TooltipBind;
}

/** Each turn's duties against its needs, and every teacher's duties per turn. */
export function TurnMatrixSection({ school, mutate, sectionRef, bind }: TurnMatrixSectionProps) {
  const api = useApi();
  const { t } = useI18n();
  const figures = useMemo(() => turnFigures(school), [school]);
  const grandTotal = (() => {
    let sum = 0;
    for (const teacher of school.teachers) for (const count of Object.values(teacher.onCallByTurn)) sum += count;
    return sum;
  })();

  return (
    <section className="oncall-section" ref={sectionRef}>
      <span className="eyebrow">{t('oncall.matrixTitle')}</span>
      <div className="oncall-overview">
        {school.turns.map((turn, index) => {
          const assigned = figures.assigned.get(turn.id) ?? 0;
          const required = figures.required.get(turn.id) ?? 0;
          return (
            <div key={turn.id} className={`oncall-card${assigned < required ? ' is-short' : ''}`} style={turnSwatch(turnColor(index))}>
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
                    style={turnSwatch(turnColor(index))}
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
  );
}
