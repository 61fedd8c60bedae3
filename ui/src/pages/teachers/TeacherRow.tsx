import { memo, type CSSProperties } from 'react';
import { EditableText } from '../../controls/EditableText';
import { SearchSelect, type Option } from '../../controls/SearchSelect';
import { Stepper } from '../../controls/Stepper';
import { TrashIcon } from '../../controls/TrashIcon';
import type { TooltipBind } from '../../controls/CursorTooltip';
import { useI18n } from '../../i18n/I18nProvider';
import { countText, type Translate } from '../../i18n/language';
import type { ComplementaryLoadEntry } from './teacherFigures';

/** What one row of the teachers' table shows. */
export interface TeacherRowModel {
  id: string;
  fullName: string;
  idCard: string;
  departmentId: string | null;
  weeklyOnCall: number;
  onCallByTurn: Record<string, number>;
  onCallSignature: string;
  lessons: number;
  teaching: number;
  total: number;
  complementaries: ComplementaryLoadEntry[];
  warning: string | null;
  avoidSoft: number;
  avoidStrong: number;
  avoidBlocked: number;
}

function sameEntries(a: readonly ComplementaryLoadEntry[], b: readonly ComplementaryLoadEntry[]): boolean {
  return (
    a.length === b.length &&
    a.every((e, i) => {
      const f = b[i];
      return e.id === f.id && e.slots === f.slots && e.countsAsTeaching === f.countsAsTeaching && e.color === f.color && e.name === f.name && e.code === f.code;
    })
  );
}

export function sameRow(a: TeacherRowModel, b: TeacherRowModel): boolean {
  return (
    a.fullName === b.fullName &&
    a.idCard === b.idCard &&
    a.departmentId === b.departmentId &&
    a.weeklyOnCall === b.weeklyOnCall &&
    a.onCallSignature === b.onCallSignature &&
    a.lessons === b.lessons &&
    a.teaching === b.teaching &&
    a.warning === b.warning &&
    a.avoidSoft === b.avoidSoft &&
    a.avoidStrong === b.avoidStrong &&
    a.avoidBlocked === b.avoidBlocked &&
    sameEntries(a.complementaries, b.complementaries)
  );
}

export interface RowOperations {
  rename: (id: string, name: string) => Promise<void>;
  setIdCard: (id: string, idCard: string) => Promise<void>;
  setDepartment: (id: string, departmentId: string | null) => void;
  setOnCall: (id: string, turnId: string, count: number) => Promise<boolean>;
  openWorkload: (id: string) => void;
  openAvoidance: (id: string) => void;
  remove: (id: string) => Promise<void>;
}

interface TeacherRowProps {
  model: TeacherRowModel;
  departments: Option[];
  turns: { id: string; name: string }[];
  operations: RowOperations;
  minDaily: number | null;
  bind: TooltipBind;
  rowRef?: (element: HTMLElement | null) => void;
}

export const TeacherRow = memo(function TeacherRow({ model, departments, turns, operations, minDaily, bind, rowRef }: TeacherRowProps) {
  const { t } = useI18n();
  return (
    <tr ref={rowRef}>
      <td>
        <EditableText value={model.fullName} onSave={(name) => operations.rename(model.id, name)} />
      </td>
      <td>
        <TeacherLoadTags model={model} minDaily={minDaily} bind={bind} t={t} onOpen={() => operations.openWorkload(model.id)} />
      </td>
      <td>
        {turns.length === 0 ? (
          <span className="faint teacher-oncall-none">{t('teachers.onCallNoTurns')}</span>
        ) : (
          <div className="teacher-oncall">
            {turns.map((turn) => (
              <div key={turn.id} className="teacher-oncall-line">
                <span className="teacher-oncall-turn" title={turn.name}>
                  {turn.name}
                </span>
                <Stepper
                  value={model.onCallByTurn[turn.id] ?? 0}
                  min={0}
                  ariaLabel={t('teachers.onCallTurnAria', { teacher: model.fullName, turn: turn.name })}
                  onChange={(count) => operations.setOnCall(model.id, turn.id, count)}
                />
              </div>
            ))}
          </div>
        )}
      </td>
      <td className="mono">
        <EditableText value={model.idCard} onSave={(text) => operations.setIdCard(model.id, text)} />
      </td>
      <td>
        <SearchSelect
          className="cell-select"
          options={departments}
          value={model.departmentId ?? ''}
          emptyOptionLabel={t('common.none')}
          placeholder={t('common.none')}
          ariaLabel={t('common.department')}
          onChange={(id) => operations.setDepartment(model.id, id === '' ? null : id)}
        />
      </td>
      <td>
        <AvoidanceSummaryButton model={model} t={t} onOpen={() => operations.openAvoidance(model.id)} />
      </td>
      <td className="actions">
        <button type="button" className="icon icon-danger" aria-label={t('common.removeAria', { name: model.fullName })} onClick={() => void operations.remove(model.id)}>
          <TrashIcon />
        </button>
      </td>
    </tr>
  );
});

function TeacherLoadTags({
  model,
  minDaily,
  bind,
  t,
  onOpen,
}: {
  model: TeacherRowModel;
  minDaily: number | null;
  bind: TooltipBind;
  t: Translate;
  onOpen: () => void;
}) {
  const aria = countText(t, 'teachers.loadDetailsAria', model.total, { name: model.fullName });
  const lessonsChip = (asButton: boolean) => {
    const className = `load-chip load-chip-lessons${model.lessons === 0 ? ' is-empty' : ''}`;
    const tip = bind(t('teachers.loadLessons', { count: model.lessons }));
    return asButton ? (
      <button type="button" className={className} aria-label={aria} onClick={onOpen} {...tip}>
        {model.lessons}
      </button>
    ) : (
      <span className={className} {...tip}>
        {model.lessons}
      </span>
    );
  };
  const sum = model.weeklyOnCall > 0 || model.complementaries.length > 0;
  return (
    <span className="load-tags">
      {sum ? (
        <>
          <button type="button" className="load-chip load-chip-total" aria-label={aria} onClick={onOpen} {...bind(t('teachers.loadTotal', { count: model.total }))}>
            {model.total}
          </button>
          <span className="load-op" aria-hidden="true">
            =
          </span>
          {lessonsChip(false)}
          {model.weeklyOnCall > 0 && (
            <>
              <span className="load-op" aria-hidden="true">
                +
              </span>
              <span className="load-chip load-chip-oncall" {...bind(t('teachers.loadGuardias', { count: model.weeklyOnCall }))}>
                {model.weeklyOnCall}
              </span>
            </>
          )}
          {model.complementaries.map((entry) => (
            <span key={entry.id} className="load-sum-part">
              <span className="load-op" aria-hidden="true">
                +
              </span>
              <span
                className={`load-chip load-chip-comp${entry.countsAsTeaching ? ' is-teaching' : ''}`}
                style={{ '--chip-color': entry.color } as CSSProperties}
                {...bind(
                  t(entry.countsAsTeaching ? 'teachers.loadComplementaryTeaching' : 'teachers.loadComplementaryOther', {
                    name: entry.name,
                    count: entry.slots,
                  }),
                )}
              >
                {entry.slots}
              </span>
            </span>
          ))}
        </>
      ) : (
        lessonsChip(true)
      )}
      {minDaily !== null && (
        <span
          className={`load-chip load-chip-teaching${model.warning ? ' is-warn' : ''}`}
          aria-label={t('teachers.teachingChipShort', { count: model.teaching })}
          {...bind(model.warning ?? t('teachers.teachingChip', { count: model.teaching, minimum: minDaily }))}
        >
          <span className="load-chip-tag" aria-hidden="true">
            {t('teachers.teachingChipTag')}
          </span>
          {model.warning && (
            <span className="load-chip-mark" aria-hidden="true">
              !
            </span>
          )}
          {model.teaching}
        </span>
      )}
    </span>
  );
}

function AvoidanceSummaryButton({ model, t, onOpen }: { model: TeacherRowModel; t: Translate; onOpen: () => void }) {
  const n = model.avoidSoft + model.avoidStrong + model.avoidBlocked;
  const label = n === 0 ? t('common.set') : n === 1 ? t('common.slotCountOne') : t('common.slotCountMany', { count: n });
  return (
    <button type="button" className="outline size-sm avoid-summary" onClick={onOpen}>
      {model.avoidBlocked > 0 && <span className="avoid-dot is-blocked" aria-hidden="true" />}
      {model.avoidStrong > 0 && <span className="avoid-dot is-strong" aria-hidden="true" />}
      {model.avoidSoft > 0 && <span className="avoid-dot is-soft" aria-hidden="true" />}
      {label}
    </button>
  );
}
