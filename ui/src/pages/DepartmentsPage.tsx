import { useCallback, useMemo, useRef, useState, type FormEvent } from 'react';
import { EditableText } from '../controls/EditableText';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SortableHeader } from '../controls/SortableHeader';
import { departmentDeleteImpact } from '../helpers/deleteImpact';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { DepartmentView, SchoolView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { ListPanelHead, NoMatch, RemoveButton } from './setup/ListParts';
import { orFail, useSchoolCommand } from './setup/schoolCommand';
import { useRemoveRecord } from './setup/useRemoveRecord';
import { useSubmitOnce } from '../controls/useSubmitOnce';

interface DepartmentRow {
  department: DepartmentView;
  subjects: number;
  teachers: number;
}

export function departmentRows(school: SchoolView): DepartmentRow[] {
  const count = (ids: (string | null)[]) => {
    const counts = new Map<string, number>();
    for (const id of ids) if (id !== null) counts.set(id, (counts.get(id) ?? 0) + 1);
    return counts;
  };
  const subjects = count(school.subjects.map((s) => s.departmentId));
  const teachers = count(school.teachers.map((s) => s.departmentId));
  return school.departments.map((department) => ({
    department,
    subjects: subjects.get(department.id) ?? 0,
    teachers: teachers.get(department.id) ?? 0,
  }));
}

const matches = (row: DepartmentRow, folded: string) => foldSearch(row.department.name).includes(folded);

export default function DepartmentsPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const remove = useRemoveRecord();
  const [name, setName] = useState('');
  const submitOnce = useSubmitOnce();
  const field = useRef<HTMLInputElement>(null);
  const sortOptions = useMemo<SortOption<DepartmentRow>[]>(
    () => [
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.department.name, b.department.name) },
      { id: 'subjects', label: t('nav.subjects'), compare: (a, b) => a.subjects - b.subjects },
      { id: 'teachers', label: t('nav.teachers'), compare: (a, b) => a.teachers - b.teachers },
    ],
    [t],
  );
  const view = useListView(sortOptions, matches);
  const rows = useMemo(() => (current ? departmentRows(current) : []), [current]);
  const shown = useMemo(() => view.apply(rows), [view, rows]);

  const add = useCallback(
    (event: FormEvent) => {
      event.preventDefault();
      const trimmed = name.trim();
      if (trimmed === '') return;
      void submitOnce(async () => {
        if (await run((schoolId) => api.addDepartment(schoolId, trimmed))) setName('');
      });
    },
    [name, run, submitOnce],
  );

  if (!current) {
    return (
      <Page title={t('nav.departments')} description={t('departments.desc')}>
        <NoSchool />
      </Page>
    );
  }

  return (
    <Page title={t('nav.departments')} description={t('departments.desc')}>
      <form className="panel" onSubmit={add}>
        <div className="panel-head">
          <span className="panel-title">{t('departments.add')}</span>
        </div>
        <div className="row-form-single">
          <input ref={field} value={name} placeholder={t('common.egMathematics')} aria-label={t('departments.add')} onChange={(e) => setName(e.target.value)} />
          <button type="submit" disabled={name.trim() === ''}>
            {t('common.add')}
          </button>
        </div>
      </form>
      {rows.length === 0 ? (
        <div className="panel">
          <EmptyState
            icon="grid"
            title={t('departments.emptyTitle')}
            hint={t('departments.emptyHint')}
            action={
              <button type="button" onClick={() => field.current?.focus()}>
                {t('departments.add')}
              </button>
            }
          />
        </div>
      ) : (
        <div className="panel">
          <ListPanelHead view={view} placeholder={t('departments.filterPlaceholder')} visible={shown.length} total={rows.length} />
          {shown.length === 0 ? (
            <NoMatch view={view} icon="grid" title="departments.noMatchTitle" hint="departments.noMatchHint" />
          ) : (
            <table className="list departments-list">
              <thead>
                <tr>
                  <SortableHeader view={view} sortId="name">
                    {t('common.name')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="subjects" style={{ width: 120 }}>
                    {t('nav.subjects')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="teachers" style={{ width: 120 }}>
                    {t('nav.teachers')}
                  </SortableHeader>
                  <th aria-hidden="true" />
                </tr>
              </thead>
              <tbody>
                {shown.map(({ department, subjects, teachers }) => (
                  <tr key={department.id} data-department-id={department.id}>
                    <td>
                      <EditableText
                        value={department.name}
                        onSave={(next) => orFail(run((schoolId) => api.renameDepartment(schoolId, department.id, next)), 'rename failed')}
                      />
                    </td>
                    <td className="num">{subjects}</td>
                    <td className="num">{teachers}</td>
                    <td className="actions">
                      <RemoveButton
                        name={department.name}
                        onRemove={() =>
                          void remove({
                            name: department.name,
                            details: departmentDeleteImpact(current, department.id, t),
                            command: (schoolId) => api.removeDepartment(schoolId, department.id),
                            doneKey: 'departments.deletedToast',
                          })
                        }
                      />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
    </Page>
  );
}
