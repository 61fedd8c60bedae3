import { memo, useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type FormEvent } from 'react';
import { EditableText } from '../controls/EditableText';
import { ListControls } from '../controls/ListControls';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SearchSelect, type Option } from '../controls/SearchSelect';
import { SortableHeader } from '../controls/SortableHeader';
import { Stepper } from '../controls/Stepper';
import { TrashIcon } from '../controls/TrashIcon';
import { useCursorTooltip, type TooltipBind } from '../controls/CursorTooltip';
import { useFocusTarget } from '../controls/useFocusTarget';
import { useConfirm, useConfirmRemove } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { teacherDeleteImpact } from '../helpers/deleteImpact';
import { validationIssueText } from '../helpers/validationMessage';
import { useI18n } from '../i18n/I18nProvider';
import { countText, type Translate } from '../i18n/language';
import { useApi } from '../ipc/useApi';
import type { SchoolView, TeacherView, ValidationIssue } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { TeacherAvoidanceDialog } from './teachers/TeacherAvoidanceDialog';
import { TeacherWorkloadDialog } from './teachers/TeacherWorkloadDialog';
import {
  avoidanceCountsByTeacher,
  complementaryEntriesByTeacher,
  idCardProblem,
  lessonSlotsByTeacher,
  onCallSignature,
  teachingLoad,
  totalLoad,
  type ComplementaryLoadEntry,
} from './teachers/teacherFigures';
import type { ClassWorkloadItem, ElectiveWorkloadItem } from './teachers/workload';
import '../controls/detailDialog.css';
import './teachers/teachers.css';

export const MIN_DAILY_CODE = 'VALIDATION_MIN_DAILY_TEACHING_UNREACHABLE';
export const VALIDATION_DELAY_MS = 250;

interface TeacherRowModel {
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

const NO_ENTRIES: ComplementaryLoadEntry[] = [];

function sameEntries(a: readonly ComplementaryLoadEntry[], b: readonly ComplementaryLoadEntry[]): boolean {
  return (
    a.length === b.length &&
    a.every((e, i) => {
      const f = b[i];
      return e.id === f.id && e.slots === f.slots && e.countsAsTeaching === f.countsAsTeaching && e.color === f.color && e.name === f.name && e.code === f.code;
    })
  );
}

function sameRow(a: TeacherRowModel, b: TeacherRowModel): boolean {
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

function signature(list: readonly { id: string; name: string }[]): string {
  return list.map((e) => `${e.id}:${e.name}`).join('|');
}

/** Keeps a value while its signature stays the same. */
function useStable<T>(value: T, key: string): T {
  const kept = useRef<{ key: string; value: T } | null>(null);
  if (kept.current === null || kept.current.key !== key) kept.current = { key, value };
  return kept.current.value;
}

/** The daily-minimum warnings by teacher, 250 ms after the last change of the school. */
function useMinDailyWarnings(school: SchoolView | null): Map<string, ValidationIssue> {
  const api = useApi();
  const [warnings, setWarnings] = useState<Map<string, ValidationIssue>>(new Map());
  const enabled = school?.rosteringObjectives.minDailyTeachingSlots.enabled ?? false;
  useEffect(() => {
    if (!school || !enabled) {
      setWarnings(new Map());
      return;
    }
    let stale = false;
    const timer = setTimeout(() => {
      api.validateRoster(school.id).then(
        (report) => {
          if (stale) return;
          const next = new Map<string, ValidationIssue>();
          for (const issue of report.errors) if (issue.code === MIN_DAILY_CODE && issue.entityId) next.set(issue.entityId, issue);
          setWarnings(next);
        },
        () => {
          if (!stale) setWarnings(new Map());
        },
      );
    }, VALIDATION_DELAY_MS);
    return () => {
      stale = true;
      clearTimeout(timer);
    };
  }, [school, enabled]);
  return warnings;
}

export default function TeachersPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const toast = useToast();
  const confirm = useConfirm();
  const confirmRemove = useConfirmRemove();
  const { focusId, focusRef } = useFocusTarget();
  const { bind, tooltip } = useCursorTooltip();
  const [fullName, setFullName] = useState('');
  const [idCard, setIdCard] = useState('');
  const [workloadId, setWorkloadId] = useState<string | null>(null);
  const [avoidanceId, setAvoidanceId] = useState<string | null>(null);
  const nameField = useRef<HTMLInputElement>(null);
  const warnings = useMinDailyWarnings(current);

  const teachers = current?.teachers;
  const lessons = useMemo(() => (current ? lessonSlotsByTeacher(current) : new Map<string, number>()), [current?.classGroups, current?.electives]);
  const entries = useMemo(
    () => (current ? complementaryEntriesByTeacher(current) : new Map<string, ComplementaryLoadEntry[]>()),
    [current?.complementaryActivities, current?.teachers],
  );
  const avoidances = useMemo(() => (current ? avoidanceCountsByTeacher(current) : new Map()), [current?.teacherSlotAvoidances]);
  const departmentNames = useMemo(() => new Map((current?.departments ?? []).map((d) => [d.id, d.name])), [current?.departments]);

  const previous = useRef(new Map<string, TeacherRowModel>());
  const models = useMemo(() => {
    const next = new Map<string, TeacherRowModel>();
    for (const teacher of teachers ?? []) {
      const own = entries.get(teacher.id) ?? NO_ENTRIES;
      const lessonSlots = lessons.get(teacher.id) ?? 0;
      const counts = avoidances.get(teacher.id) ?? { soft: 0, strong: 0, blocked: 0 };
      const issue = warnings.get(teacher.id);
      const model: TeacherRowModel = {
        id: teacher.id,
        fullName: teacher.fullName,
        idCard: teacher.idCard,
        departmentId: teacher.departmentId ?? null,
        weeklyOnCall: teacher.weeklyOnCall,
        onCallByTurn: teacher.onCallByTurn,
        onCallSignature: onCallSignature(teacher.onCallByTurn),
        lessons: lessonSlots,
        teaching: teachingLoad(lessonSlots, own),
        total: totalLoad(lessonSlots, teacher.weeklyOnCall, own),
        complementaries: own,
        warning: issue && current ? validationIssueText(t, current, issue) : null,
        avoidSoft: counts.soft,
        avoidStrong: counts.strong,
        avoidBlocked: counts.blocked,
      };
      const old = previous.current.get(teacher.id);
      next.set(teacher.id, old && sameRow(old, model) ? old : model);
    }
    previous.current = next;
    return next;
  }, [teachers, entries, lessons, avoidances, warnings, current, t]);

  const sortOptions = useMemo<SortOption<TeacherView>[]>(() => {
    const department = (teacher: TeacherView) => (teacher.departmentId ? departmentNames.get(teacher.departmentId) ?? '' : '');
    return [
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.fullName, b.fullName) },
      { id: 'idCard', label: t('teachers.idCard'), compare: (a, b) => naturalCompare(a.idCard, b.idCard) },
      { id: 'department', label: t('common.department'), compare: (a, b) => naturalCompare(department(a), department(b)) },
      { id: 'load', label: t('teachers.load'), compare: (a, b) => (models.get(a.id)?.total ?? 0) - (models.get(b.id)?.total ?? 0) },
    ];
  }, [t, departmentNames, models]);
  const matches = useCallback(
    (teacher: TeacherView, query: string) =>
      foldSearch(teacher.fullName).includes(query) ||
      foldSearch(teacher.idCard).includes(query) ||
      (teacher.departmentId !== null && foldSearch(departmentNames.get(teacher.departmentId) ?? '').includes(query)),
    [departmentNames],
  );
  const view = useListView(sortOptions, matches);

  const departmentOptions = useStable<Option[]>(
    (current?.departments ?? []).map((d) => ({ id: d.id, label: d.name })),
    signature(current?.departments ?? []),
  );
  const turns = useStable((current?.turns ?? []).map((turn) => ({ id: turn.id, name: turn.name })), signature(current?.turns ?? []));

  const latest = useRef({ current, mutateSchool, confirm, confirmRemove, toast, t });
  latest.current = { current, mutateSchool, confirm, confirmRemove, toast, t };
  const operations = useMemo<RowOperations>(() => {
    const run = (make: (schoolId: string) => Promise<SchoolView>) => {
      const school = latest.current.current;
      return school ? latest.current.mutateSchool(() => make(school.id)) : Promise.resolve(false);
    };
    const failing = (text: string) => async (ok: Promise<boolean>) => {
      if (!(await ok)) throw new Error(text);
    };
    return {
      rename: (id, name) => failing('rename failed')(run((s) => api.renameTeacher(s, id, name))),
      setIdCard: (id, text) => failing('id card failed')(run((s) => api.setTeacherIdCard(s, id, text))),
      setDepartment: (id, departmentId) => void run((s) => api.setTeacherDepartment(s, id, departmentId)),
      setOnCall: (id, turnId, count) => run((s) => api.setTeacherTurnOnCall(s, id, turnId, count)),
      openWorkload: (id) => {
        (document.activeElement as HTMLElement | null)?.blur?.();
        setWorkloadId(id);
      },
      openAvoidance: (id) => setAvoidanceId(id),
      remove: async (id) => {
        const { current: school, confirmRemove: ask, toast: notify, t: tr } = latest.current;
        const teacher = school?.teachers.find((x) => x.id === id);
        if (!school || !teacher) return;
        if (!(await ask({ name: teacher.fullName, details: teacherDeleteImpact(school, id, tr) }))) return;
        if (await run((s) => api.removeTeacher(s, id))) notify.success(tr('teachers.deletedToast'));
      },
    };
  }, []);

  if (!current) {
    return (
      <Page title={t('nav.teachers')} description={t('teachers.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const problem = idCardProblem(idCard, current.teachers);
  const canAdd = fullName.trim() !== '' && idCard.trim() !== '' && problem === null;
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canAdd) return;
    const ok = await mutateSchool(() => api.addTeacher(current.id, idCard.trim(), fullName.trim()));
    if (ok) {
      setFullName('');
      setIdCard('');
    }
  };

  const rows = view.apply(current.teachers);
  const minDaily = current.rosteringObjectives.minDailyTeachingSlots;
  const workloadTeacher = current.teachers.find((x) => x.id === workloadId) ?? null;
  const avoidanceTeacher = current.teachers.find((x) => x.id === avoidanceId) ?? null;

  const unassign = async (item: ClassWorkloadItem | ElectiveWorkloadItem, teacher: TeacherView) => {
    const isClass = 'classGroupId' in item;
    const ok = await confirm({
      title: t('teachers.loadDetailUnassignConfirmTitle'),
      body: t(item.role === 'primary' ? 'teachers.loadDetailUnassignConfirmPrimaryBody' : 'teachers.loadDetailUnassignConfirmCoBody', {
        teacher: current.teachers.find((x) => x.id === teacher.id)?.fullName ?? '',
        subject: item.subjectName,
      }),
      details: [
        isClass
          ? t('teachers.loadDetailUnassignConfirmClassDetail', { name: item.classGroupName })
          : t('teachers.loadDetailUnassignConfirmElectiveDetail', { name: (item as ElectiveWorkloadItem).blockName }),
        t('teachers.loadDetailUnassignConfirmRoleDetail', { role: t(item.role === 'primary' ? 'teachers.loadDetailPrimaryRole' : 'common.coTeacher') }),
        t('teachers.loadDetailUnassignConfirmLoadDetail', { load: t('teachers.loadDetailWeeklyValue', { count: item.weeklySlots }) }),
      ],
      danger: true,
      confirmLabel: t('teachers.loadDetailUnassignConfirm'),
    });
    if (!ok) return;
    const s = current.id;
    const done = await mutateSchool(() => {
      if (isClass) {
        return item.role === 'primary'
          ? api.removeTeacherFromClassGroupSubject(s, item.classGroupId, item.subjectId)
          : api.removeCoTeacherFromClassGroup(s, item.classGroupId, item.subjectId);
      }
      const elective = item as ElectiveWorkloadItem;
      return item.role === 'primary'
        ? api.setElectiveBlockSubjectTeacher(s, elective.blockId, item.subjectId, null)
        : api.removeCoTeacherFromElectiveSubject(s, elective.blockId, item.subjectId);
    });
    if (done) toast.success(t('teachers.loadDetailUnassignedToast'));
  };

  return (
    <Page title={t('nav.teachers')} description={t('teachers.desc')}>
      <div className="panel">
        <div className="panel-head">
          <span className="panel-title">{t('teachers.add')}</span>
        </div>
        <form className="row-form row-form-multi" onSubmit={submit}>
          <input ref={nameField} value={fullName} placeholder={t('teachers.fullName')} aria-label={t('teachers.fullName')} onChange={(e) => setFullName(e.target.value)} />
          <input
            className="mono"
            value={idCard}
            placeholder={t('teachers.idCard')}
            aria-label={t('teachers.idCard')}
            aria-invalid={problem !== null ? true : undefined}
            onChange={(e) => setIdCard(e.target.value)}
          />
          <button type="submit" disabled={!canAdd}>
            {t('common.add')}
          </button>
        </form>
        {problem !== null && <div className="row-form-error">{t(problem)}</div>}
        {current.teachers.length === 0 ? (
          <EmptyState
            icon="user"
            title={t('teachers.emptyTitle')}
            hint={t('teachers.emptyHint')}
            action={
              <button type="button" onClick={() => nameField.current?.focus()}>
                {t('teachers.add')}
              </button>
            }
          />
        ) : (
          <>
            <div className="panel-head">
              <ListControls view={view} searchPlaceholder={t('teachers.filterPlaceholder')} />
              <span className="panel-meta">{t('common.countOf', { visible: rows.length, total: current.teachers.length })}</span>
            </div>
            {rows.length === 0 ? (
              <EmptyState
                compact
                icon="user"
                title={t('teachers.noMatchTitle')}
                hint={t('teachers.noMatchHint')}
                action={
                  <button type="button" className="outline" onClick={() => view.setQuery('')}>
                    {t('common.clearFilter')}
                  </button>
                }
              />
            ) : (
              <table className="list teachers-table">
                <thead>
                  <tr>
                    <SortableHeader view={view} sortId="name">
                      {t('common.name')}
                    </SortableHeader>
                    <SortableHeader view={view} sortId="load">
                      {t('teachers.load')}
                    </SortableHeader>
                    <th title={t('teachers.onCallHint')}>{t('teachers.onCall')}</th>
                    <SortableHeader view={view} sortId="idCard">
                      {t('teachers.id')}
                    </SortableHeader>
                    <SortableHeader view={view} sortId="department">
                      {t('common.department')}
                    </SortableHeader>
                    <th>{t('teachers.avoid')}</th>
                    <th />
                  </tr>
                </thead>
                <tbody>
                  {rows.map((teacher) => (
                    <TeacherRow
                      key={teacher.id}
                      model={models.get(teacher.id)!}
                      departments={departmentOptions}
                      turns={turns}
                      operations={operations}
                      minDaily={minDaily.enabled ? minDaily.minimum ?? 0 : null}
                      bind={bind}
                      rowRef={teacher.id === focusId ? focusRef : undefined}
                    />
                  ))}
                </tbody>
              </table>
            )}
          </>
        )}
      </div>
      <TeacherWorkloadDialog
        teacher={workloadTeacher}
        school={current}
        onClose={() => setWorkloadId(null)}
        onUnassignClass={(item) => workloadTeacher && void unassign(item, workloadTeacher)}
        onUnassignElective={(item) => workloadTeacher && void unassign(item, workloadTeacher)}
      />
      <TeacherAvoidanceDialog teacher={avoidanceTeacher} school={current} mutate={mutateSchool} onClose={() => setAvoidanceId(null)} />
      {tooltip}
    </Page>
  );
}

interface RowOperations {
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

const TeacherRow = memo(function TeacherRow({ model, departments, turns, operations, minDaily, bind, rowRef }: TeacherRowProps) {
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
