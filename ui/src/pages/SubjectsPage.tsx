import { useEffect, useMemo, useState } from 'react';
import { CollapsibleGroup, ExpandAllToggle } from '../controls/ExpandAllToggle';
import { ListControls } from '../controls/ListControls';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SortableHeader } from '../controls/SortableHeader';
import { nextSubjectColor } from '../controls/SubjectColorPicker';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { SubjectView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { AddPanel } from './setup/ListParts';
import { useSchoolCommand } from './setup/schoolCommand';
import { NewSubjectDialog, type SubjectForm } from './subjects/NewSubjectDialog';
import { allGroupKeys, groupExpanded, subjectGroups, UNASSIGNED_GROUP } from './subjects/subjectGroups';
import { SubjectRow } from './subjects/SubjectRow';
import './subjects/subjects.css';

const FLASH_DELAY_MS = 300;
const FLASH_MS = 3000;

const matches = (subject: SubjectView, folded: string) => foldSearch(subject.name).includes(folded) || foldSearch(subject.code).includes(folded);

const emptyForm = (color: string): SubjectForm => ({ name: '', code: '', color, departmentId: null });

export default function SubjectsPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const sortOptions = useMemo<SortOption<SubjectView>[]>(
    () => [
      { id: 'code', label: t('common.code'), compare: (a, b) => naturalCompare(a.code, b.code) },
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.name, b.name) },
    ],
    [t],
  );
  const view = useListView(sortOptions, matches);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [collapsedFor, setCollapsedFor] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [form, setForm] = useState<SubjectForm>(() => emptyForm(''));
  const [flashId, setFlashId] = useState<string | null>(null);
  const [flashTarget, setFlashTarget] = useState<string | null>(null);

  // Every group starts collapsed for each school shown.
  if (current && current.id !== collapsedFor) {
    setCollapsedFor(current.id);
    setCollapsed(allGroupKeys(current));
  }

  const groups = useMemo(() => (current ? subjectGroups(current) : []), [current]);
  const shownGroups = useMemo(() => groups.map((group) => ({ ...group, shown: view.apply(group.subjects) })), [groups, view]);

  // A new subject's row is scrolled to and flashed once it has had time to show.
  useEffect(() => {
    if (flashTarget === null) return;
    const scroll = setTimeout(() => {
      document.querySelector(`tr[data-subject-id="${CSS.escape(flashTarget)}"]`)?.scrollIntoView({ behavior: 'smooth', block: 'center' });
      setFlashId(flashTarget);
    }, FLASH_DELAY_MS);
    const clear = setTimeout(() => setFlashId(null), FLASH_DELAY_MS + FLASH_MS);
    return () => {
      clearTimeout(scroll);
      clearTimeout(clear);
    };
  }, [flashTarget]);

  if (!current) {
    return (
      <Page title={t('nav.subjects')} description={t('subjects.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const openDialog = () => {
    setForm((f) => ({ ...f, color: nextSubjectColor(current.subjects.map((s) => s.color)) }));
    setDialogOpen(true);
  };

  const create = async () => {
    const before = new Set(current.subjects.map((s) => s.id));
    const code = form.code.trim();
    let created: SubjectView | undefined;
    const done = await run(async (schoolId) => {
      const next = await api.createSubject(schoolId, form.name.trim(), code === '' ? null : code, form.color.toLowerCase(), form.departmentId);
      created = next.subjects.find((s) => !before.has(s.id));
      return next;
    });
    if (!done) return;
    setDialogOpen(false);
    setForm(emptyForm(''));
    if (created) {
      const key = created.departmentId ?? UNASSIGNED_GROUP;
      setCollapsed((keys) => new Set([...keys].filter((k) => k !== key)));
      setFlashTarget(created.id);
    }
  };

  const toggleGroup = (key: string) => {
    if (view.isFiltering) return;
    setCollapsed((keys) => {
      const next = new Set(keys);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  };

  const anyExpanded = groups.some((group) => !collapsed.has(group.key));
  const visible = shownGroups.reduce((n, group) => n + group.shown.length, 0);
  const hasSubjects = current.subjects.length > 0;

  return (
    <Page title={t('nav.subjects')} description={t('subjects.desc')}>
      <AddPanel
        title={t('subjects.add')}
        buttonLabel={t('subjects.newSubject')}
        onOpen={openDialog}
        empty={hasSubjects ? null : { icon: 'book', title: 'subjects.emptyTitle', hint: 'subjects.emptyHint' }}
      />
      {hasSubjects && (
        <>
          <div className="panel subjects-toolbar">
            <div className="panel-head">
              <ListControls view={view} searchPlaceholder={t('subjects.filterPlaceholder')} />
              <span className="subjects-toolbar-end">
                {view.isFiltering ? (
                  <span className="panel-meta">{t('common.countOf', { visible, total: current.subjects.length })}</span>
                ) : (
                  current.departments.length > 0 && (
                    <ExpandAllToggle
                      expanded={anyExpanded}
                      onToggle={() => setCollapsed(anyExpanded ? allGroupKeys(current) : new Set())}
                    />
                  )
                )}
              </span>
            </div>
          </div>
          {shownGroups.map((group) => {
            const expanded = groupExpanded(group.key, collapsed, view.isFiltering, group.shown.length);
            const meta = view.isFiltering
              ? t('common.countOf', { visible: group.shown.length, total: group.subjects.length })
              : group.subjects.length === 1
                ? t('subjects.countOne')
                : t('subjects.countMany', { count: group.subjects.length });
            return (
              <div className="panel subjects-group" key={group.key} data-group-key={group.key}>
                <CollapsibleGroup title={group.department?.name ?? t('subjects.unassigned')} meta={meta} collapsed={!expanded} onToggle={() => toggleGroup(group.key)}>
                  {group.subjects.length === 0 ? (
                    <EmptyState compact title={t('subjects.emptyDeptTitle')} hint={t('subjects.emptyDeptHint')} />
                  ) : (
                    <table className="list subjects-list">
                      <thead>
                        <tr>
                          <SortableHeader view={view} sortId="code" style={{ width: 100 }}>
                            {t('common.code')}
                          </SortableHeader>
                          <SortableHeader view={view} sortId="name" style={{ width: 280 }}>
                            {t('common.name')}
                          </SortableHeader>
                          <th style={{ width: 200 }}>{t('common.department')}</th>
                          <th>{t('subjects.roomRequirement')}</th>
                          <th style={{ width: 64 }} aria-hidden="true" />
                        </tr>
                      </thead>
                      <tbody>
                        {group.shown.map((subject) => (
                          <SubjectRow key={subject.id} school={current} subject={subject} flash={flashId === subject.id} />
                        ))}
                      </tbody>
                    </table>
                  )}
                </CollapsibleGroup>
              </div>
            );
          })}
        </>
      )}
      <NewSubjectDialog open={dialogOpen} form={form} departments={current.departments} onChange={setForm} onClose={() => setDialogOpen(false)} onSubmit={create} />
    </Page>
  );
}
