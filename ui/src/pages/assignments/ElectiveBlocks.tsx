import { useEffect, useRef, useState, type FormEvent } from 'react';
import type { TooltipBind } from '../../controls/CursorTooltip';
import { EditableText } from '../../controls/EditableText';
import { SearchSelect } from '../../controls/SearchSelect';
import { TagSelect } from '../../controls/TagSelect';
import { TrashIcon } from '../../controls/TrashIcon';
import { useConfirm, useConfirmRemoveFrom } from '../../feedback/ConfirmProvider';
import { useToast } from '../../feedback/ToastProvider';
import { ElectiveChip, electiveSubjectCodes } from '../../helpers/classAssignments';
import { electiveBlockDeleteImpact, electiveSubjectRemovalImpact } from '../../helpers/deleteImpact';
import { BlockPatternEditor } from '../../helpers/lessonSpread';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { ClassGroupView, ElectiveBlockView } from '../../ipc/types';
import { naturalCompare } from '../../search/naturalCompare';
import type { CardContext } from './cardContext';
import { CoTeacherSelect, TeacherSelect } from './CoTeacherSelect';
import { leadingInteger, toggledParticipants } from './requirementRules';
import { useSubmitOnce } from '../../controls/useSubmitOnce';

export function ElectiveBlockRow({
  block,
  group,
  context,
  expanded,
  onToggle,
  bind,
}: {
  block: ElectiveBlockView;
  group: ClassGroupView;
  context: CardContext;
  expanded: boolean;
  onToggle: () => void;
  bind: TooltipBind;
}) {
  const api = useApi();
  const { t } = useI18n();
  const confirmRemoveFrom = useConfirmRemoveFrom();
  const toast = useToast();
  const { school, subjectsById, classDays, mutate } = context;
  const codes = electiveSubjectCodes(block, subjectsById);
  const others = block.participatingClassGroupIds.filter((id) => id !== group.id);
  const options = block.subjectAssignments.length === 1 ? t('results.optionsCountOne') : t('results.optionsCountMany', { count: block.subjectAssignments.length });
  const summary =
    others.length > 0
      ? `${options} · ${t('assignments.alsoIn', { classes: others.map((id) => school.classGroups.find((g) => g.id === id)?.name ?? '?').join(', ') })}`
      : options;

  const saveSlots = async (text: string) => {
    const count = leadingInteger(text);
    if (count === null || count < 1) throw new Error(t('assignments.slotsMin'));
    if (!(await mutate(() => api.setElectiveBlockWeeklySlots(school.id, block.id, count)))) throw new Error('update failed');
  };

  const removeFromClass = async () => {
    const only = others.length === 0;
    const ok = await confirmRemoveFrom({
      name: block.name,
      from: group.name,
      details: only ? [t('deleteImpact.electiveBlockCleared'), ...electiveBlockDeleteImpact(school, block.id, t)] : undefined,
    });
    if (!ok) return;
    if (only) {
      if (await mutate(() => api.removeElectiveBlock(school.id, block.id))) toast.success(t('electives.blockDeletedToast'));
    } else if (await mutate(() => api.setElectiveBlockParticipants(school.id, block.id, others))) {
      toast.success(t('electives.removedFromClassToast'));
    }
  };

  return (
    <>
      <tr className="elective-row">
        <td>
          <button type="button" className="ghost elective-toggle" aria-expanded={expanded} title={block.name} onClick={onToggle}>
            <span className={`elective-caret${expanded ? ' is-open' : ''}`} aria-hidden="true">
              ▸
            </span>
            <ElectiveChip codes={codes} title={codes} />
            <span className="elective-name">{block.name}</span>
          </button>
        </td>
        <td>
          <EditableText className="editable-num" value={String(block.weeklySlotsRequired)} onSave={saveSlots} />
        </td>
        <td>
          <BlockPatternEditor
            pattern={block.blockPattern}
            slots={block.weeklySlotsRequired}
            classDays={classDays}
            tooltipBind={bind}
            onChange={(pattern) => void mutate(() => api.setElectiveBlockBlockPattern(school.id, block.id, pattern))}
          />
        </td>
        <td colSpan={2} className="muted elective-summary" title={summary}>
          {summary}
        </td>
        <td className="actions">
          <button
            type="button"
            className="icon icon-danger"
            aria-label={t('assignments.removeFromClassAria', { name: block.name, class: group.name })}
            onClick={() => void removeFromClass()}
          >
            <TrashIcon />
          </button>
        </td>
      </tr>
      {expanded && (
        <tr className="elective-editor-row">
          <td colSpan={6}>
            <ElectiveBlockEditor block={block} context={context} />
          </td>
        </tr>
      )}
    </>
  );
}

function ElectiveBlockEditor({ block, context }: { block: ElectiveBlockView; context: CardContext }) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const confirmRemoveFrom = useConfirmRemoveFrom();
  const toast = useToast();
  const { school, subjectsById, teacherOptions, mutate } = context;
  const [adding, setAdding] = useState<string | null>(null);
  const submitOnce = useSubmitOnce();
  const s = school.id;
  const b = block.id;
  const rows = [...block.subjectAssignments].sort((x, y) =>
    naturalCompare(subjectsById.get(x.subjectId)?.name ?? '', subjectsById.get(y.subjectId)?.name ?? ''),
  );
  const inBlock = new Set(block.subjectAssignments.map((a) => a.subjectId));
  const addable = school.subjects.filter((subject) => !inBlock.has(subject.id));

  const removeSubject = async (subjectId: string) => {
    const ok = await confirmRemoveFrom({
      name: subjectsById.get(subjectId)?.name ?? '',
      from: block.name,
      details: electiveSubjectRemovalImpact(school, block, subjectId, t),
    });
    if (!ok) return;
    const rest = block.subjectAssignments.filter((a) => a.subjectId !== subjectId);
    if (rest.length === 0) {
      if (await mutate(() => api.removeElectiveBlock(s, b))) toast.success(t('electives.blockDeletedToast'));
    } else if (await mutate(() => api.setElectiveBlockSubjects(s, b, rest))) {
      toast.success(t('electives.subjectRemovedToast'));
    }
  };

  const addSubject = (event: FormEvent) => {
    event.preventDefault();
    if (!adding) return;
    const next = [...block.subjectAssignments, { subjectId: adding, teacherId: null, coTeacherId: null }];
    void submitOnce(async () => {
      if (await mutate(() => api.setElectiveBlockSubjects(s, b, next))) setAdding(null);
    });
  };

  const toggleParticipant = async (classGroupId: string) => {
    const next = toggledParticipants(block.participatingClassGroupIds, classGroupId);
    if (next.length === 0) {
      const ok = await confirm({
        title: t('electives.deleteBlockTitle', { name: block.name }),
        body: t('electives.lastParticipantBody'),
        danger: true,
        confirmLabel: t('electives.deleteBlock'),
      });
      if (ok) await mutate(() => api.removeElectiveBlock(s, b));
      return;
    }
    await mutate(() => api.setElectiveBlockParticipants(s, b, next));
  };

  return (
    <div className="elective-editor">
      <EditableText
        className="elective-editor-rename"
        value={block.name}
        onSave={async (name) => {
          if (!(await mutate(() => api.renameElectiveBlock(s, b, name)))) throw new Error('rename failed');
        }}
      />
      <table className="list">
        <thead>
          <tr>
            <th>{t('common.subject')}</th>
            <th>{t('common.teacher')}</th>
            <th>{t('common.coTeacher')}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.map((assignment) => {
            const subject = subjectsById.get(assignment.subjectId);
            return (
              <tr key={assignment.subjectId}>
                <td>
                  <span className="assign-subject">
                    <span className="subject-dot" style={{ background: subject?.color }} aria-hidden="true" />
                    {subject?.name ?? '?'}
                  </span>
                </td>
                <td>
                  <TeacherSelect
                    teacherOptions={teacherOptions}
                    teacherId={assignment.teacherId}
                    onChange={(id) => void mutate(() => api.setElectiveBlockSubjectTeacher(s, b, assignment.subjectId, id === '' ? null : id))}
                  />
                </td>
                <td>
                  <CoTeacherSelect
                    teacherOptions={teacherOptions}
                    teacherId={assignment.teacherId}
                    coTeacherId={assignment.coTeacherId}
                    onChange={(id) =>
                      void mutate(() =>
                        id === ''
                          ? api.removeCoTeacherFromElectiveSubject(s, b, assignment.subjectId)
                          : api.assignCoTeacherToElectiveSubject(s, b, assignment.subjectId, id),
                      )
                    }
                  />
                </td>
                <td className="actions">
                  <button
                    type="button"
                    className="icon icon-danger"
                    aria-label={t('electives.removeSubjectAria', { name: subject?.name ?? t('electives.subjectFallback') })}
                    onClick={() => void removeSubject(assignment.subjectId)}
                  >
                    <TrashIcon />
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {addable.length > 0 && (
        <div className="elective-editor-part">
          <span className="eyebrow">{t('electives.addSubjectToBlock')}</span>
          <form className="elective-add-subject" onSubmit={addSubject}>
            <SearchSelect
              options={addable.map((subject) => ({ id: subject.id, label: subject.name }))}
              value={adding}
              placeholder={t('assignments.subjectPlaceholder')}
              ariaLabel={t('common.subject')}
              onChange={setAdding}
            />
            <button type="submit" className="size-sm" disabled={!adding}>
              {t('common.add')}
            </button>
          </form>
        </div>
      )}
      <div className="elective-editor-part">
        <span className="eyebrow">{t('electives.participating')}</span>
        <TagSelect
          options={school.classGroups.map((g) => ({ id: g.id, label: g.name }))}
          selectedIds={block.participatingClassGroupIds}
          onAdd={(id) => void toggleParticipant(id)}
          onRemove={(id) => void toggleParticipant(id)}
          searchPlaceholder={t('electives.searchClasses')}
          addLabel={t('electives.addClassGroup')}
          emptyLabel=""
        />
      </div>
    </div>
  );
}

export function JoinBlockSelect({ blocks, onJoin }: { blocks: ElectiveBlockView[]; onJoin: (block: ElectiveBlockView) => void }) {
  const { t } = useI18n();
  return (
    <SearchSelect
      className="assign-join"
      options={blocks.map((block) => ({ id: block.id, label: block.name }))}
      value={null}
      placeholder={t('assignments.joinBlock')}
      ariaLabel={t('assignments.joinBlock')}
      onChange={(id) => {
        const block = blocks.find((x) => x.id === id);
        if (block) onJoin(block);
      }}
    />
  );
}

export function NewElectiveBlockForm({ group, context, onClose }: { group: ClassGroupView; context: CardContext; onClose: () => void }) {
  const api = useApi();
  const { t } = useI18n();
  const { school, mutate } = context;
  const [name, setName] = useState('');
  const [slots, setSlots] = useState('2');
  const [subjectIds, setSubjectIds] = useState<string[]>([]);
  const [classGroupIds, setClassGroupIds] = useState<string[]>([group.id]);
  const submitOnce = useSubmitOnce();
  const nameField = useRef<HTMLInputElement>(null);
  useEffect(() => nameField.current?.focus(), []);
  const count = leadingInteger(slots);
  const canCreate = name.trim() !== '' && subjectIds.length > 0 && classGroupIds.length > 0 && count !== null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canCreate) return;
    const assignments = subjectIds.map((subjectId) => ({ subjectId, teacherId: null, coTeacherId: null }));
    void submitOnce(async () => {
      if (await mutate(() => api.addElectiveBlock(school.id, name.trim(), assignments, classGroupIds, count!))) onClose();
    });
  };

  return (
    <form className="elective-new" onSubmit={submit}>
      <span className="eyebrow">{t('assignments.newBlock')}</span>
      <div className="elective-new-fields">
        <input ref={nameField} value={name} placeholder={t('electives.blockNamePlaceholder')} aria-label={t('electives.blockNamePlaceholder')} onChange={(e) => setName(e.target.value)} />
        <input
          type="number"
          min={1}
          step={1}
          value={slots}
          placeholder={t('assignments.weeklySlots')}
          aria-label={t('assignments.weeklySlots')}
          onChange={(e) => setSlots(e.target.value)}
        />
      </div>
      <div className="elective-editor-part">
        <span className="eyebrow">{t('electives.subjectsInBlock')}</span>
        <TagSelect
          options={school.subjects.map((s) => ({ id: s.id, label: s.name }))}
          selectedIds={subjectIds}
          onAdd={(id) => setSubjectIds((ids) => [...ids, id])}
          onRemove={(id) => setSubjectIds((ids) => ids.filter((x) => x !== id))}
          searchPlaceholder={t('rooms.searchSubjects')}
          addLabel={t('rooms.addSubject')}
          emptyLabel=""
        />
      </div>
      <div className="elective-editor-part">
        <span className="eyebrow">{t('electives.participating')}</span>
        <TagSelect
          options={school.classGroups.map((g) => ({ id: g.id, label: g.name }))}
          selectedIds={classGroupIds}
          onAdd={(id) => setClassGroupIds((ids) => [...ids, id])}
          onRemove={(id) => setClassGroupIds((ids) => ids.filter((x) => x !== id))}
          searchPlaceholder={t('electives.searchClasses')}
          addLabel={t('electives.addClassGroup')}
          emptyLabel=""
        />
      </div>
      <div className="elective-new-actions">
        <button type="button" className="outline size-sm" onClick={onClose}>
          {t('common.cancel')}
        </button>
        <button type="submit" className="size-sm" disabled={!canCreate}>
          {t('common.create')}
        </button>
      </div>
    </form>
  );
}
