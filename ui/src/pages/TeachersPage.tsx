import { useCallback, useMemo, useRef, useState, type FormEvent } from 'react';
import { ListControls } from '../controls/ListControls';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import type { Option } from '../controls/SearchSelect';
import { SortableHeader } from '../controls/SortableHeader';
import { useCursorTooltip } from '../controls/CursorTooltip';
import { useFocusTarget } from '../controls/useFocusTarget';
import { useConfirm, useConfirmRemove } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { teacherDeleteImpact } from '../helpers/deleteImpact';
import { validationIssueText } from '../helpers/validationMessage';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { SchoolView, TeacherView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { TeacherAvoidanceDialog } from './teachers/TeacherAvoidanceDialog';
import { TeacherWorkloadDialog } from './teachers/TeacherWorkloadDialog';
import { sameRow, TeacherRow, type RowOperations, type TeacherRowModel } from './teachers/TeacherRow';
import { useMinDailyWarnings } from './teachers/useMinDailyWarnings';
import { useSubmitOnce } from '../controls/useSubmitOnce';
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

const NO_ENTRIES: ComplementaryLoadEntry[] = [];

function signature(list: readonly { id: string; name: string }[]): string {
  return list.map((e) => `${e.id}:${e.name}`).join('|');
}

/** Keeps a value while its signature stays the same. */
function useStable<T>(value: T, key: string): T {
  const kept = useRef<{ key: string; value: T } | null>(null);
  if (kept.current === null || kept.current.key !== key) kept.current = { key, value };
  return kept.current.value;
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
  const submitOnce = useSubmitOnce();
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
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canAdd) return;
    void submitOnce(async () => {
      const ok = await mutateSchool(() => api.addTeacher(current.id, idCard.trim(), fullName.trim()));
      if (ok) {
        setFullName('');
        setIdCard('');
      }
    });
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
