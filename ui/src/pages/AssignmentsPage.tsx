import { useCallback, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { ExpandAllToggle } from '../controls/ExpandAllToggle';
import { ListControls } from '../controls/ListControls';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { TrashIcon } from '../controls/TrashIcon';
import { useFocusTarget } from '../controls/useFocusTarget';
import { useToast } from '../feedback/ToastProvider';
import { classGroupSearchTexts } from '../helpers/classAssignments';
import { classDays as countClassDays } from '../helpers/lessonSpread';
import { useSchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { ClassGroupView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import type { CardContext } from './assignments/cardContext';
import { ClassGroupAssignmentsCard } from './assignments/ClassGroupAssignmentsCard';
import { ClearAssignmentsDialog } from './assignments/ClearAssignmentsDialog';
import { toggledSet } from '../controls/toggledSet';
import { teacherAssignmentCounts } from './assignments/requirementRules';
import '../controls/detailDialog.css';
import './assignments/assignments.css';


export default function AssignmentsPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const toast = useToast();
  const navigate = useNavigate();
  const lookups = useSchoolLookups(current);
  const { focusId, focusRef } = useFocusTarget();

  // Seeded once from the focus parameter for as long as the page lives.
  const seed = useRef<{ expanded: Set<string>; query: string } | null>(null);
  if (seed.current === null) {
    const block = current?.electives.find((b) => b.id === focusId);
    seed.current = block
      ? { expanded: new Set(block.participatingClassGroupIds), query: block.name }
      : { expanded: new Set(focusId ? [focusId] : []), query: '' };
  }
  const [expanded, setExpanded] = useState<Set<string>>(seed.current.expanded);
  const [clearOpen, setClearOpen] = useState(false);
  // Stable, so that a card whose group and state are unchanged skips the page's re-renders.
  const toggle = useCallback((id: string) => setExpanded((set) => toggledSet(set, id)), []);

  const searchTexts = useMemo(
    () => (current ? classGroupSearchTexts(current.classGroups, current.electives, lookups.subjectsById, lookups.teachersById) : new Map<string, string>()),
    [current, lookups],
  );
  const sortOptions = useMemo<SortOption<ClassGroupView>[]>(() => [{ id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.name, b.name) }], [t]);
  const matches = useCallback((group: ClassGroupView, query: string) => (searchTexts.get(group.id) ?? '').includes(query), [searchTexts]);
  const view = useListView(sortOptions, matches, seed.current.query);

  const context = useMemo<CardContext | null>(
    () =>
      current
        ? {
            school: current,
            subjectsById: lookups.subjectsById,
            teacherOptions: current.teachers.map((teacher) => ({ id: teacher.id, label: teacher.fullName })),
            classDays: countClassDays(current.bellSchedule),
            capacity: current.bellSchedule.filter((slot) => slot.kind === 'Class').length,
            mutate: mutateSchool,
          }
        : null,
    [current, lookups, mutateSchool],
  );

  if (!current || !context) {
    return (
      <Page title={t('nav.assignments')} description={t('assignments.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const noClasses = current.classGroups.length === 0;
  const noSubjects = current.subjects.length === 0;
  if (noClasses || noSubjects) {
    return (
      <Page title={t('nav.assignments')} description={t('assignments.desc')}>
        <div className="panel">
          <EmptyState
            icon="clipboard"
            title={t('assignments.addFirstTitle')}
            hint={t('assignments.addFirstHint')}
            action={
              <div className="empty-state-buttons">
                {noClasses && (
                  <button type="button" onClick={() => navigate('/classes')}>
                    {t('assignments.goClasses')}
                  </button>
                )}
                {noSubjects && (
                  <button type="button" className={noClasses ? 'outline' : undefined} onClick={() => navigate('/subjects')}>
                    {t('assignments.goSubjects')}
                  </button>
                )}
              </div>
            }
          />
        </div>
      </Page>
    );
  }

  const cards = view.apply(current.classGroups);
  // Every card stays mounted, in the list's order, and a filter hides those it leaves out: on a
  // large school with its cards open, clearing the filter would otherwise build them all anew.
  const shown = new Set(cards.map((group) => group.id));
  const everyCard = view.isFiltering ? view.order(current.classGroups) : cards;
  const counts = teacherAssignmentCounts(current);
  const anyAssigned = counts.classAssignments + counts.electiveAssignments > 0;
  const anyExpanded = cards.some((group) => expanded.has(group.id));
  const focusBlock = current.electives.find((b) => b.id === focusId);
  const focusCard = focusBlock ? focusBlock.participatingClassGroupIds[0] : focusId;

  const toggleAll = () => setExpanded(anyExpanded ? new Set() : new Set(cards.map((group) => group.id)));

  const clearAll = async () => {
    const ok = await mutateSchool(() => api.clearClassAssignments(current.id));
    if (ok) {
      setClearOpen(false);
      toast.success(t('assignments.clearAllToast'));
    }
    return ok;
  };

  return (
    <Page title={t('nav.assignments')} description={t('assignments.desc')}>
      <div className="panel assignments-toolbar">
        <ListControls view={view} searchPlaceholder={t('assignments.filterPlaceholder')} />
        <div className="assignments-toolbar-right">
          {anyAssigned && (
            <button type="button" className="danger size-sm" onClick={() => setClearOpen(true)}>
              <TrashIcon />
              {t('assignments.clearAll')}
            </button>
          )}
          {cards.length > 1 && <ExpandAllToggle expanded={anyExpanded} onToggle={toggleAll} />}
        </div>
      </div>
      {cards.length === 0 && (
        <div className="panel">
          <EmptyState
            compact
            icon="clipboard"
            title={t('classes.noMatchTitle')}
            hint={t('classes.noMatchHint')}
            action={
              <button type="button" className="outline" onClick={() => view.setQuery('')}>
                {t('common.clearFilter')}
              </button>
            }
          />
        </div>
      )}
      <div className="assignments-cards">
        {everyCard.map((group) => (
          <div key={group.id} className="assignments-card-slot" hidden={!shown.has(group.id)}>
            <ClassGroupAssignmentsCard
              group={group}
              context={context}
              collapsed={!expanded.has(group.id)}
              onToggle={toggle}
              rootRef={group.id === focusCard ? focusRef : undefined}
            />
          </div>
        ))}
      </div>
      <ClearAssignmentsDialog open={clearOpen} counts={counts} onClose={() => setClearOpen(false)} onConfirm={clearAll} />
    </Page>
  );
}
