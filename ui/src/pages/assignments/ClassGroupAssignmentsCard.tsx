import { memo, useMemo, useState, type FormEvent, type Ref } from 'react';
import { useCursorTooltip, type TooltipBind } from '../../controls/CursorTooltip';
import { EditableText } from '../../controls/EditableText';
import { CollapsibleGroup } from '../../controls/ExpandAllToggle';
import { EmptyState } from '../../controls/Page';
import { SearchSelect } from '../../controls/SearchSelect';
import { TrashIcon } from '../../controls/TrashIcon';
import { useConfirm, useConfirmRemoveFrom } from '../../feedback/ConfirmProvider';
import { useToast } from '../../feedback/ToastProvider';
import { classGroupTotalSlots, electivesForClassGroup } from '../../helpers/classAssignments';
import { requirementDeleteImpact } from '../../helpers/deleteImpact';
import { BlockPatternEditor } from '../../helpers/lessonSpread';
import { useI18n } from '../../i18n/I18nProvider';
import { countText } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { ClassGroupView, SubjectView, WeeklySubjectRequirementView } from '../../ipc/types';
import { toggledSet } from '../../controls/toggledSet';
import { CoTeacherSelect, TeacherSelect } from './CoTeacherSelect';
import { ElectiveBlockRow, JoinBlockSelect, NewElectiveBlockForm } from './ElectiveBlocks';
import type { CardContext } from './cardContext';
import { leadingInteger, reassignImpacts } from './requirementRules';
import { useSubmitOnce } from '../../controls/useSubmitOnce';


// Memoised: on a large school with every card open, a keystroke in the page's filter would
// otherwise render every requirement row again.
export const ClassGroupAssignmentsCard = memo(function ClassGroupAssignmentsCard({
  group,
  context,
  collapsed,
  onToggle,
  rootRef,
}: {
  group: ClassGroupView;
  context: CardContext;
  collapsed: boolean;
  onToggle: (classGroupId: string) => void;
  rootRef?: Ref<HTMLDivElement>;
}) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const { bind, tooltip } = useCursorTooltip();
  const { school, capacity, mutate } = context;
  const [expandedBlocks, setExpandedBlocks] = useState<Set<string>>(new Set());
  const [formOpen, setFormOpen] = useState(false);
  const blocks = electivesForClassGroup(group.id, school.electives);
  const total = classGroupTotalSlots(group, school.electives);
  const others = school.classGroups.filter((g) => g.id !== group.id);
  const hasContent = group.weeklySubjectRequirements.length > 0 || blocks.length > 0;
  const toggleBlock = (id: string) => setExpandedBlocks((set) => toggledSet(set, id));

  let meta;
  if (total === 0) meta = t('assignments.noRequirements');
  else if (capacity > 0) {
    const over = total > capacity;
    meta = (
      <span className={`load-meter${over ? ' is-over' : ''}`} {...bind(t('assignments.loadTooltip'))}>
        <span className="load-meter-bar">
          <span className="load-meter-fill" style={{ width: `${Math.min(100, (total / capacity) * 100)}%` }} />
        </span>
        {t('assignments.loadOfCapacity', { count: total, capacity })}
      </span>
    );
  } else meta = countText(t, 'assignments.slotsPerWeek', total);

  const copyTo = async (targetId: string) => {
    const target = school.classGroups.find((g) => g.id === targetId);
    if (!target) return;
    const ok = await confirm({
      title: t('assignments.copyConfirmTitle', { from: group.name }),
      body: t('assignments.copyConfirmBody', { from: group.name, targets: target.name }),
      confirmLabel: t('assignments.copyConfirm'),
    });
    if (ok) await mutate(() => api.copyClassGroupAssignments(school.id, group.id, [target.id]));
  };

  const required = new Set(group.weeklySubjectRequirements.map((r) => r.subjectId));
  const missingSubjects = school.subjects.filter((s) => !required.has(s.id));
  const joinable = school.electives.filter((b) => !b.participatingClassGroupIds.includes(group.id));

  return (
    <CollapsibleGroup
      rootRef={rootRef}
      bodyNearScreen
      title={group.name}
      meta={meta}
      collapsed={collapsed}
      onToggle={() => onToggle(group.id)}
      actions={
        hasContent && others.length > 0 ? (
          <SearchSelect
            icon="copy"
            className="cg-copy-action"
            options={others.map((g) => ({ id: g.id, label: g.name }))}
            value={null}
            ariaLabel={t('assignments.copyTo')}
            title={t('assignments.copyTo')}
            onChange={(id) => void copyTo(id)}
          />
        ) : undefined
      }
    >
      {hasContent ? (
        <table className="list assign-table">
          <thead>
            <tr>
              <th>{t('common.subject')}</th>
              <th>{t('assignments.slotsPerWeekCol')}</th>
              <th>{t('assignments.blockPattern.col')}</th>
              <th>{t('common.teacher')}</th>
              <th>{t('common.coTeacher')}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {group.weeklySubjectRequirements.map((requirement) => (
              <RequirementRow key={requirement.subjectId} group={group} requirement={requirement} context={context} bind={bind} />
            ))}
            {blocks.length > 0 && (
              <tr className="assign-divider">
                <td colSpan={6}>{t('electives.title')}</td>
              </tr>
            )}
            {blocks.map((block) => (
              <ElectiveBlockRow
                key={block.id}
                block={block}
                group={group}
                context={context}
                expanded={expandedBlocks.has(block.id)}
                onToggle={() => toggleBlock(block.id)}
                bind={bind}
              />
            ))}
          </tbody>
        </table>
      ) : (
        !formOpen && <EmptyState compact icon="clipboard" title={t('assignments.emptyReqTitle')} hint={t('assignments.emptyReqHint')} />
      )}
      {formOpen && <NewElectiveBlockForm group={group} context={context} onClose={() => setFormOpen(false)} />}
      <div className="assign-adders">
        {missingSubjects.length > 0 && <RequirementAdder group={group} subjects={missingSubjects} context={context} />}
        <button type="button" className="outline size-sm" disabled={formOpen} onClick={() => setFormOpen(true)}>
          {`+ ${t('assignments.newBlock')}`}
        </button>
        {joinable.length > 0 && (
          <JoinBlockSelect
            blocks={joinable}
            onJoin={async (block) => {
              const ok = await mutate(() => api.setElectiveBlockParticipants(school.id, block.id, [...block.participatingClassGroupIds, group.id]));
              if (ok) toggleBlock(block.id);
            }}
          />
        )}
      </div>
      {tooltip}
    </CollapsibleGroup>
  );
});

function RequirementRow({
  group,
  requirement,
  context,
  bind,
}: {
  group: ClassGroupView;
  requirement: WeeklySubjectRequirementView;
  context: CardContext;
  bind: TooltipBind;
}) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const confirmRemoveFrom = useConfirmRemoveFrom();
  const toast = useToast();
  const { school, subjectsById, teacherOptions, classDays, mutate } = context;
  const subject = subjectsById.get(requirement.subjectId);
  const subjectName = subject?.name ?? '?';
  const s = school.id;
  const c = group.id;
  const subjectId = requirement.subjectId;

  const saveSlots = async (text: string) => {
    const count = leadingInteger(text);
    if (count === null || count < 1) throw new Error(t('assignments.slotsMin'));
    if (requirement.blockPattern.kind === 'spread' && classDays > 0 && count > classDays) {
      const ok = await confirm({
        title: t('assignments.spreadToBlocksTitle'),
        body: t('assignments.spreadToBlocksBody', { slots: count, days: classDays, subject: subjectName }),
        confirmLabel: t('assignments.spreadToBlocksConfirm'),
      });
      if (!ok) return;
    }
    if (!(await mutate(() => api.assignWeeklySubjectRequirement(s, c, subjectId, count)))) throw new Error('update failed');
  };

  const chooseTeacher = async (teacherId: string) => {
    const impacts = reassignImpacts(school, group, requirement, teacherId);
    if (impacts.length > 0) {
      const ok = await confirm({
        title: t('assignments.reassignTitle'),
        body: `${t('assignments.reassignIntro')} ${impacts.map((key) => t(key)).join(', ')}.`,
        confirmLabel: t('assignments.reassignConfirm'),
      });
      if (!ok) return;
    }
    if (teacherId === '') {
      if (requirement.teacherId) await mutate(() => api.removeTeacherFromClassGroupSubject(s, c, subjectId));
      return;
    }
    await mutate(() => api.assignTeacherToClassGroup(s, c, subjectId, teacherId));
  };

  const remove = async () => {
    const ok = await confirmRemoveFrom({
      name: subject?.name ?? '',
      from: group.name,
      details: requirementDeleteImpact(school, c, subjectId, t),
    });
    if (ok && (await mutate(() => api.removeWeeklySubjectRequirement(s, c, subjectId)))) toast.success(t('assignments.requirementRemovedToast'));
  };

  return (
    <tr>
      <td>
        <span className="assign-subject" title={subjectName}>
          <span className="subject-dot" style={{ background: subject?.color }} aria-hidden="true" />
          {subjectName}
        </span>
      </td>
      <td>
        <EditableText className="editable-num" value={String(requirement.weeklySlotsRequired)} onSave={saveSlots} />
      </td>
      <td>
        <BlockPatternEditor
          pattern={requirement.blockPattern}
          slots={requirement.weeklySlotsRequired}
          classDays={classDays}
          tooltipBind={bind}
          onChange={(pattern) => void mutate(() => api.setSubjectRequirementBlockPattern(s, c, subjectId, pattern))}
        />
      </td>
      <td>
        <TeacherSelect teacherOptions={teacherOptions} teacherId={requirement.teacherId} onChange={(id) => void chooseTeacher(id)} />
      </td>
      <td>
        <CoTeacherSelect
          teacherOptions={teacherOptions}
          teacherId={requirement.teacherId}
          coTeacherId={requirement.coTeacherId}
          onChange={(id) =>
            void mutate(() => (id === '' ? api.removeCoTeacherFromClassGroup(s, c, subjectId) : api.assignCoTeacherToClassGroup(s, c, subjectId, id)))
          }
        />
      </td>
      <td className="actions">
        <button
          type="button"
          className="icon icon-danger"
          aria-label={t('assignments.removeRequirementAria', { subject: subjectName, name: group.name })}
          onClick={() => void remove()}
        >
          <TrashIcon />
        </button>
      </td>
    </tr>
  );
}

function RequirementAdder({ group, subjects, context }: { group: ClassGroupView; subjects: SubjectView[]; context: CardContext }) {
  const api = useApi();
  const { t } = useI18n();
  const [subjectId, setSubjectId] = useState<string | null>(null);
  const [slots, setSlots] = useState('3');
  const submitOnce = useSubmitOnce();
  const options = useMemo(() => subjects.map((s) => ({ id: s.id, label: s.name })), [subjects]);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const count = parseInt(slots, 10);
    if (!subjectId || Number.isNaN(count)) return;
    void submitOnce(async () => {
      if (await context.mutate(() => api.assignWeeklySubjectRequirement(context.school.id, group.id, subjectId, count))) setSubjectId(null);
    });
  };
  return (
    <form className="assign-adder" onSubmit={submit}>
      <SearchSelect
        className="assign-adder-subject"
        options={options}
        value={subjectId}
        placeholder={t('assignments.subjectPlaceholder')}
        ariaLabel={t('common.subject')}
        onChange={setSubjectId}
      />
      <input
        type="number"
        className="assign-adder-slots"
        min={1}
        step={1}
        value={slots}
        placeholder={t('assignments.weeklySlots')}
        title={t('assignments.weeklySlots')}
        aria-label={t('assignments.weeklySlots')}
        onChange={(e) => setSlots(e.target.value)}
      />
      <button type="submit" className="size-sm" disabled={!subjectId}>
        {t('common.add')}
      </button>
    </form>
  );
}
