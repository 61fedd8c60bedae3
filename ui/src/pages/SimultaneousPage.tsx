import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { useCursorTooltip, type TooltipBind } from '../controls/CursorTooltip';
import { EditableText } from '../controls/EditableText';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { TagSelect } from '../controls/TagSelect';
import { TrashIcon } from '../controls/TrashIcon';
import { useFocusTarget } from '../controls/useFocusTarget';
import { useConfirmRemove, useConfirmRemoveFrom } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { formatBlockPattern } from '../helpers/blockPattern';
import { simultaneousMemberRemovalImpact } from '../helpers/deleteImpact';
import { BlockPatternEditor, classDays } from '../helpers/lessonSpread';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { BlockPattern, GroupMember, SchoolView, SimultaneousGroupView } from '../ipc/types';
import { useSchool, type MutateSchool } from '../school/SchoolProvider';
import { naturalCompare } from '../search/naturalCompare';
import { LinkList } from './links/LinkPageFrame';
import { useSubmitOnce } from '../controls/useSubmitOnce';
import {
  compatibleCandidates,
  groupedMemberKeys,
  memberCandidates,
  memberFacts,
  memberKey,
  parseMemberKey,
  shapeSignature,
  type MemberCandidate,
} from './links/members';
import './links/links.css';

export default function SimultaneousPage() {
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const { focusId, focusRef } = useFocusTarget();
  const { bind, tooltip } = useCursorTooltip();
  const [creating, setCreating] = useState(false);
  const candidates = useMemo(() => (current ? memberCandidates(current) : []), [current]);
  const grouped = useMemo(() => (current ? groupedMemberKeys(current) : new Set<string>()), [current]);
  const free = useMemo(() => candidates.filter((c) => !grouped.has(c.key)), [candidates, grouped]);

  if (!current) {
    return (
      <Page title={t('nav.simultaneous')} description={t('simultaneous.desc')}>
        <NoSchool />
      </Page>
    );
  }
  const groups = [...current.simultaneousGroups].sort((a, b) => naturalCompare(a.name, b.name));
  return (
    <Page title={t('nav.simultaneous')} description={t('simultaneous.desc')}>
      <LinkList
        empty={groups.length === 0}
        icon="layers"
        emptyTitle={t('simultaneous.emptyTitle')}
        emptyHint={t('simultaneous.emptyHint')}
        newLabel={t('simultaneous.newGroup')}
        creating={creating}
        onCreate={() => setCreating(true)}
        card={<NewSimultaneousGroupCard school={current} candidates={candidates} free={free} mutate={mutateSchool} onClose={() => setCreating(false)} />}
      >
        {groups.map((group) => (
          <SimultaneousGroupPanel
            key={group.id}
            school={current}
            group={group}
            free={free}
            mutate={mutateSchool}
            bind={bind}
            panelRef={group.id === focusId ? focusRef : undefined}
          />
        ))}
      </LinkList>
      {tooltip}
    </Page>
  );
}

function SimultaneousGroupPanel({
  school,
  group,
  free,
  mutate,
  bind,
  panelRef,
}: {
  school: SchoolView;
  group: SimultaneousGroupView;
  free: MemberCandidate[];
  mutate: MutateSchool;
  bind: TooltipBind;
  panelRef?: (element: HTMLElement | null) => void;
}) {
  const api = useApi();
  const { t } = useI18n();
  const toast = useToast();
  const confirmRemove = useConfirmRemove();
  const confirmRemoveFrom = useConfirmRemoveFrom();
  const keys = group.members.map(memberKey);
  const addable = compatibleCandidates(school, free, keys);
  const s = school.id;

  const remove = async () => {
    if (!(await confirmRemove({ name: group.name }))) return;
    if (await mutate(() => api.removeSimultaneousGroup(s, group.id))) toast.success(t('simultaneous.groupDeletedToast'));
  };
  const removeMember = async (index: number) => {
    const label = memberFacts(school, keys[index]).label;
    const ok = await confirmRemoveFrom({ name: label, from: group.name, details: simultaneousMemberRemovalImpact(group, t) });
    if (!ok) return;
    const rest = group.members.filter((_, i) => i !== index);
    if (rest.length < 2) {
      if (await mutate(() => api.removeSimultaneousGroup(s, group.id))) toast.success(t('simultaneous.groupDeletedToast'));
    } else if (await mutate(() => api.setSimultaneousGroupMembers(s, group.id, rest))) {
      toast.success(t('simultaneous.memberRemovedToast'));
    }
  };
  const addMember = (key: string) => {
    const member = parseMemberKey(key);
    if (member) void mutate(() => api.setSimultaneousGroupMembers(s, group.id, [...group.members, member]));
  };
  const setPattern = (pattern: BlockPattern) => void mutate(() => api.setSimultaneousGroupPattern(s, group.id, pattern));

  const patterns = keys.flatMap((key) => {
    const pattern = memberFacts(school, key).blockPattern;
    return pattern ? [pattern] : [];
  });
  const signatures = patterns.map(shapeSignature);
  const agree = signatures.every((sig) => sig === signatures[0]);
  const firstSlots = keys.length > 0 ? memberFacts(school, keys[0]).weeklySlots ?? 1 : 1;
  const days = classDays(school.bellSchedule);

  return (
    <section className="panel link-panel" ref={panelRef}>
      <div className="link-panel-head">
        <EditableText
          className="simult-panel-name"
          value={group.name}
          onSave={async (name) => {
            if (!(await mutate(() => api.renameSimultaneousGroup(s, group.id, name)))) throw new Error('rename failed');
          }}
        />
        <button type="button" className="danger size-sm" onClick={() => void remove()}>
          {t('common.delete')}
        </button>
      </div>
      <ul className="link-members">
        {keys.map((key, index) => {
          const facts = memberFacts(school, key);
          return (
            <li key={`${key}#${index}`} className="link-member">
              <span className="link-member-label">{facts.label}</span>
              {facts.weeklySlots !== null && (
                <span className="mono faint link-member-slots">
                  {facts.weeklySlots === 1 ? t('common.slotCountOne') : t('common.slotCountMany', { count: facts.weeklySlots })}
                </span>
              )}
              {facts.blockPattern && (
                <span className="badge link-member-shape">
                  {facts.blockPattern.kind === 'spread'
                    ? t('assignments.blockPattern.spread')
                    : formatBlockPattern(facts.blockPattern.blocks, facts.blockPattern.gaps)}
                </span>
              )}
              <button
                type="button"
                className="icon icon-danger"
                aria-label={t('simultaneous.memberRemoveAria', { name: facts.label })}
                onClick={() => void removeMember(index)}
              >
                <TrashIcon />
              </button>
            </li>
          );
        })}
      </ul>
      {addable.length > 0 && (
        <div className="link-add-member">
          <TagSelect
            options={addable.map((c) => ({ id: c.key, label: c.label }))}
            selectedIds={[]}
            onAdd={addMember}
            onRemove={() => {}}
            searchPlaceholder={t('simultaneous.searchMembers')}
            addLabel={t('simultaneous.addMembers')}
            emptyLabel=""
          />
        </div>
      )}
      {patterns.length > 0 && (
        <div className="link-shape">
          <span className="eyebrow">{t('simultaneous.weeklyShape')}</span>
          {agree ? (
            <BlockPatternEditor pattern={patterns[0]} slots={firstSlots} classDays={days} tooltipBind={bind} onChange={setPattern} />
          ) : (
            <ShapeAlignPanel key={signatures.join(',')} initial={patterns[0]} slots={firstSlots} classDays={days} bind={bind} onAlign={setPattern} />
          )}
        </div>
      )}
    </section>
  );
}

function ShapeAlignPanel({
  initial,
  slots,
  classDays: days,
  bind,
  onAlign,
}: {
  initial: BlockPattern;
  slots: number;
  classDays: number;
  bind: TooltipBind;
  onAlign: (pattern: BlockPattern) => void;
}) {
  const { t } = useI18n();
  const [pattern, setPattern] = useState(initial);
  return (
    <div className="shape-align">
      <p className="shape-align-warning">{t('simultaneous.patternMismatch')}</p>
      <BlockPatternEditor pattern={pattern} slots={slots} classDays={days} tooltipBind={bind} onChange={setPattern} />
      <button type="button" className="size-sm" onClick={() => onAlign(pattern)}>
        {t('simultaneous.alignAll')}
      </button>
    </div>
  );
}

function NewSimultaneousGroupCard({
  school,
  candidates,
  free,
  mutate,
  onClose,
}: {
  school: SchoolView;
  candidates: MemberCandidate[];
  free: MemberCandidate[];
  mutate: MutateSchool;
  onClose: () => void;
}) {
  const api = useApi();
  const { t } = useI18n();
  const [name, setName] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const submitOnce = useSubmitOnce();
  const nameField = useRef<HTMLInputElement>(null);
  useEffect(() => nameField.current?.focus(), []);
  const options = [
    ...candidates.filter((c) => chosen.includes(c.key)),
    ...compatibleCandidates(
      school,
      free.filter((c) => !chosen.includes(c.key)),
      chosen,
    ),
  ].map((c) => ({ id: c.key, label: c.label }));
  const canCreate = name.trim() !== '' && chosen.length >= 2;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canCreate) return;
    const members = chosen.map(parseMemberKey).filter((m): m is GroupMember => m !== null);
    void submitOnce(async () => {
      if (await mutate(() => api.addSimultaneousGroup(school.id, name.trim(), members))) onClose();
    });
  };

  return (
    <form className="link-new-card" onSubmit={submit}>
      <span className="eyebrow">{t('simultaneous.newGroup')}</span>
      <input ref={nameField} value={name} placeholder={t('simultaneous.groupNamePlaceholder')} aria-label={t('simultaneous.groupNamePlaceholder')} onChange={(e) => setName(e.target.value)} />
      <TagSelect
        options={options}
        selectedIds={chosen}
        onAdd={(key) => setChosen((keys) => [...keys, key])}
        onRemove={(key) => setChosen((keys) => keys.filter((k) => k !== key))}
        searchPlaceholder={t('simultaneous.searchMembers')}
        addLabel={t('simultaneous.addMembers')}
        emptyLabel=""
      />
      {chosen.length === 1 && <p className="muted link-hint">{t('simultaneous.needTwoMembers')}</p>}
      <div className="link-new-actions">
        <button type="button" className="outline size-sm" onClick={onClose}>
          {t('common.cancel')}
        </button>
        <button type="submit" className="size-sm" disabled={!canCreate}>
          {t('simultaneous.createGroup')}
        </button>
      </div>
    </form>
  );
}
