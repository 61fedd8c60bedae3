import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { EditableText } from '../controls/EditableText';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SearchSelect } from '../controls/SearchSelect';
import { Switch } from '../controls/Switch';
import { useFocusTarget } from '../controls/useFocusTarget';
import { useConfirmRemove } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { FollowsGroupView, SchoolView } from '../ipc/types';
import { useSchool, type MutateSchool } from '../school/SchoolProvider';
import { naturalCompare } from '../search/naturalCompare';
import { LinkList } from './links/LinkPageFrame';
import { linkCandidates, memberCandidates, memberKey, memberLabel, parseMemberKey, type MemberCandidate } from './links/members';
import { useSubmitOnce } from '../controls/useSubmitOnce';
import './links/links.css';

export default function FollowsPage() {
  const { t } = useI18n();
  const { current, mutateSchool } = useSchool();
  const { focusId, focusRef } = useFocusTarget();
  const [creating, setCreating] = useState(false);
  const candidates = useMemo(() => (current ? memberCandidates(current) : []), [current]);

  if (!current) {
    return (
      <Page title={t('nav.follows')} description={t('follows.desc')}>
        <NoSchool />
      </Page>
    );
  }
  const links = [...current.followsGroups].sort((a, b) => naturalCompare(a.name, b.name));
  return (
    <Page title={t('nav.follows')} description={t('follows.desc')}>
      <LinkList
        empty={links.length === 0}
        icon="arrowRight"
        emptyTitle={t('follows.emptyTitle')}
        emptyHint={t('follows.emptyHint')}
        newLabel={t('follows.newGroup')}
        creating={creating}
        onCreate={() => setCreating(true)}
        card={<NewFollowsLinkCard school={current} candidates={candidates} mutate={mutateSchool} onClose={() => setCreating(false)} />}
      >
        {links.map((link) => (
          <FollowsLinkPanel key={link.id} school={current} link={link} candidates={candidates} mutate={mutateSchool} panelRef={link.id === focusId ? focusRef : undefined} />
        ))}
      </LinkList>
    </Page>
  );
}

function MemberPickers({
  school,
  candidates,
  before,
  after,
  onBefore,
  onAfter,
  placeholders,
}: {
  school: SchoolView;
  candidates: MemberCandidate[];
  before: string | null;
  after: string | null;
  onBefore: (key: string) => void;
  onAfter: (key: string) => void;
  placeholders?: { before: string; after: string };
}) {
  const { t } = useI18n();
  const options = (other: string | null) => linkCandidates(school, candidates, other).map((c) => ({ id: c.key, label: c.label }));
  return (
    <div className="follows-members">
      <span className="follows-picker" title={before ? memberLabel(school, before) : undefined}>
        <SearchSelect
          options={options(after)}
          value={before}
          sorted={false}
          placeholder={placeholders?.before}
          searchPlaceholder={t('follows.searchMembers')}
          ariaLabel={t('follows.beforeAria')}
          onChange={onBefore}
        />
      </span>
      <span className="follows-arrow" aria-hidden="true">
        →
      </span>
      <span className="follows-picker" title={after ? memberLabel(school, after) : undefined}>
        <SearchSelect
          options={options(before)}
          value={after}
          sorted={false}
          placeholder={placeholders?.after}
          searchPlaceholder={t('follows.searchMembers')}
          ariaLabel={t('follows.afterAria')}
          onChange={onAfter}
        />
      </span>
    </div>
  );
}

function BreakRow({ allowBreak, onChange }: { allowBreak: boolean; onChange: (next: boolean) => void }) {
  const { t } = useI18n();
  return (
    <div className="follows-break">
      <Switch checked={allowBreak} onChange={onChange} ariaLabel={t('follows.allowBreak')} />
      <span>{t('follows.allowBreak')}</span>
      <p className="muted follows-break-hint">{t(allowBreak ? 'follows.allowBreakOnHint' : 'follows.allowBreakOffHint')}</p>
    </div>
  );
}

function FollowsLinkPanel({
  school,
  link,
  candidates,
  mutate,
  panelRef,
}: {
  school: SchoolView;
  link: FollowsGroupView;
  candidates: MemberCandidate[];
  mutate: MutateSchool;
  panelRef?: (element: HTMLElement | null) => void;
}) {
  const api = useApi();
  const { t } = useI18n();
  const toast = useToast();
  const confirmRemove = useConfirmRemove();
  const s = school.id;
  const remove = async () => {
    if (!(await confirmRemove({ name: link.name }))) return;
    if (await mutate(() => api.removeFollowsGroup(s, link.id))) toast.success(t('follows.groupDeletedToast'));
  };
  const setMembers = (beforeKey: string | null, afterKey: string | null) => {
    const before = beforeKey ? parseMemberKey(beforeKey) : link.before;
    const after = afterKey ? parseMemberKey(afterKey) : link.after;
    if (before && after) void mutate(() => api.setFollowsGroupMembers(s, link.id, before, after));
  };
  return (
    <section className="panel link-panel" ref={panelRef}>
      <div className="link-panel-head">
        <EditableText
          className="follows-panel-name"
          value={link.name}
          onSave={async (name) => {
            if (!(await mutate(() => api.renameFollowsGroup(s, link.id, name)))) throw new Error('rename failed');
          }}
        />
        <button type="button" className="danger size-sm" onClick={() => void remove()}>
          {t('common.delete')}
        </button>
      </div>
      <MemberPickers
        school={school}
        candidates={candidates}
        before={memberKey(link.before)}
        after={memberKey(link.after)}
        onBefore={(key) => setMembers(key, null)}
        onAfter={(key) => setMembers(null, key)}
      />
      <BreakRow allowBreak={link.allowBreak} onChange={(next) => void mutate(() => api.setFollowsGroupAllowBreak(s, link.id, next))} />
    </section>
  );
}

function NewFollowsLinkCard({ school, candidates, mutate, onClose }: { school: SchoolView; candidates: MemberCandidate[]; mutate: MutateSchool; onClose: () => void }) {
  const api = useApi();
  const { t } = useI18n();
  const [name, setName] = useState('');
  const [before, setBefore] = useState<string | null>(null);
  const [after, setAfter] = useState<string | null>(null);
  const [allowBreak, setAllowBreak] = useState(false);
  const submitOnce = useSubmitOnce();
  const nameField = useRef<HTMLInputElement>(null);
  useEffect(() => nameField.current?.focus(), []);
  const canCreate = name.trim() !== '' && before !== null && after !== null;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const first = before ? parseMemberKey(before) : null;
    const second = after ? parseMemberKey(after) : null;
    if (!canCreate || !first || !second) return;
    void submitOnce(async () => {
      if (await mutate(() => api.addFollowsGroup(school.id, name.trim(), first, second, allowBreak))) onClose();
    });
  };
  return (
    <form className="link-new-card" onSubmit={submit}>
      <span className="eyebrow">{t('follows.newGroup')}</span>
      <input ref={nameField} value={name} placeholder={t('follows.groupNamePlaceholder')} aria-label={t('follows.groupNamePlaceholder')} onChange={(e) => setName(e.target.value)} />
      <MemberPickers
        school={school}
        candidates={candidates}
        before={before}
        after={after}
        onBefore={setBefore}
        onAfter={setAfter}
        placeholders={{ before: t('follows.beforePlaceholder'), after: t('follows.afterPlaceholder') }}
      />
      <BreakRow allowBreak={allowBreak} onChange={setAllowBreak} />
      <div className="link-new-actions">
        <button type="button" className="outline size-sm" onClick={onClose}>
          {t('common.cancel')}
        </button>
        <button type="submit" className="size-sm" disabled={!canCreate}>
          {t('follows.createGroup')}
        </button>
      </div>
    </form>
  );
}
