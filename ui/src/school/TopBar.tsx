import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { useConfirm } from '../feedback/ConfirmProvider';
import { Icon } from '../controls/Icon';
import type { EntityId, SchoolSummary } from '../ipc/types';
import { useSchool } from './SchoolProvider';
import { useSubmitOnce } from '../controls/useSubmitOnce';
import './topbar.css';

/** Two school names are the same when trimmed and lower-cased they are equal. */
export function sameSchoolName(a: string, b: string): boolean {
  return a.trim().toLocaleLowerCase() === b.trim().toLocaleLowerCase();
}

type OpenForm = { kind: 'create' } | { kind: 'rename'; id: EntityId } | { kind: 'copy'; id: EntityId } | null;

export function TopBar() {
  const { t } = useI18n();
  const confirm = useConfirm();
  const { schools, listError, current, selectSchool, createSchool, renameSchool, copySchool, deleteSchool } = useSchool();
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<OpenForm>(null);
  const [createText, setCreateText] = useState('');
  const [renameText, setRenameText] = useState('');
  const submitOnce = useSubmitOnce();
  const [copyText, setCopyText] = useState('');
  const root = useRef<HTMLDivElement>(null);

  const closeAll = () => {
    setOpen(false);
    setForm(null);
  };

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) closeAll();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') closeAll();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const toggle = () => {
    if (open) closeAll();
    else setOpen(true);
  };

  const pick = (school: SchoolSummary) => {
    if (form?.kind !== 'create') setForm(null);
    setOpen(false);
    void selectSchool(school.id);
  };

  const startRename = (school: SchoolSummary) => {
    setForm({ kind: 'rename', id: school.id });
    setRenameText(school.name);
  };

  const startCopy = (school: SchoolSummary) => {
    setForm({ kind: 'copy', id: school.id });
    setCopyText(t('topbar.copyNameDefault', { name: school.name }));
  };

  const askDelete = async (school: SchoolSummary) => {
    const yes = await confirm({
      title: t('topbar.deleteTitle', { name: school.name }),
      body: t('topbar.deleteBody'),
      confirmLabel: t('common.delete'),
      danger: true,
    });
    if (yes) await deleteSchool(school.id);
  };

  // One of the school forms: its name, trimmed, goes to the store once; the form closes when the
  // store took it and keeps its text when the store refused it (the store has shown the error).
  const submitName = (event: FormEvent, text: string, store: (name: string) => Promise<unknown>, clear: () => void, unchangedFrom?: string) => {
    event.preventDefault();
    const name = text.trim();
    if (!name || (unchangedFrom !== undefined && sameSchoolName(name, unchangedFrom))) return;
    return submitOnce(async () => {
      try {
        await store(name);
        clear();
        closeAll();
      } catch {
        // The form keeps its text.
      }
    });
  };
  const submitCreate = (event: FormEvent) => submitName(event, createText, createSchool, () => setCreateText(''));
  const submitRename = (event: FormEvent, school: SchoolSummary) =>
    submitName(event, renameText, (name) => renameSchool(school.id, name), () => setRenameText(''), school.name);
  const submitCopy = (event: FormEvent, school: SchoolSummary) =>
    submitName(event, copyText, (name) => copySchool(school.id, name), () => setCopyText(''), school.name);

  const placeholder =
    schools.length > 0 ? t('topbar.selectPlaceholder') : listError !== null ? t('noSchool.unreadableTitle') : t('topbar.noSchools');

  return (
    <header className="topbar" data-drag-region>
      <div className="topbar-left" data-drag-region>
        <span className="topbar-label mono" data-drag-region>
          {t('topbar.school')}
        </span>
        <div className="topbar-switcher" ref={root}>
          <button
            type="button"
            className="topbar-school-btn outline"
            aria-haspopup="listbox"
            aria-expanded={open}
            onClick={toggle}
          >
            <span className={current ? 'topbar-school-name' : 'topbar-school-name is-placeholder'}>
              {current ? current.name : placeholder}
            </span>
            <span className="topbar-caret" aria-hidden="true">
              ▾
            </span>
          </button>
          {open && (
            <div className="topbar-dropdown" role="listbox">
              {schools.length === 0 ? (
                <div className="topbar-empty muted">{listError ?? t('topbar.noSchoolsHint')}</div>
              ) : (
                <ul className="topbar-list">
                  {schools.map((school) => {
                    const isCurrent = current?.id === school.id;
                    return (
                      <li key={school.id} className={isCurrent ? 'topbar-row is-current' : 'topbar-row'}>
                        <div className="topbar-row-main">
                          <button
                            type="button"
                            role="option"
                            aria-selected={isCurrent}
                            className="topbar-row-name ghost"
                            onClick={() => pick(school)}
                          >
                            <span className="topbar-row-check" aria-hidden="true">
                              {isCurrent ? '✓' : ''}
                            </span>
                            <span className="topbar-row-label">{school.name}</span>
                          </button>
                          <button
                            type="button"
                            className="icon"
                            title={t('topbar.renameSchool')}
                            aria-label={t('topbar.renameAria', { name: school.name })}
                            onClick={() => startRename(school)}
                          >
                            <Icon name="edit" size={14} />
                          </button>
                          <button
                            type="button"
                            className="icon"
                            title={t('topbar.copySchool')}
                            aria-label={t('topbar.copyAria', { name: school.name })}
                            onClick={() => startCopy(school)}
                          >
                            <Icon name="copy" size={14} />
                          </button>
                          <button
                            type="button"
                            className="icon icon-danger"
                            title={t('topbar.deleteSchool')}
                            aria-label={t('topbar.deleteAria', { name: school.name })}
                            onClick={() => void askDelete(school)}
                          >
                            ×
                          </button>
                        </div>
                        {form?.kind === 'rename' && form.id === school.id && (
                          <NameForm
                            text={renameText}
                            onText={setRenameText}
                            placeholder={t('topbar.schoolNamePlaceholder')}
                            submitLabel={t('common.save')}
                            blocked={(name) => sameSchoolName(name, school.name)}
                            onSubmit={(e) => void submitRename(e, school)}
                          />
                        )}
                        {form?.kind === 'copy' && form.id === school.id && (
                          <NameForm
                            text={copyText}
                            onText={setCopyText}
                            placeholder={t('topbar.copyNamePlaceholder')}
                            submitLabel={t('common.copy')}
                            blocked={(name) => sameSchoolName(name, school.name)}
                            onSubmit={(e) => void submitCopy(e, school)}
                          />
                        )}
                      </li>
                    );
                  })}
                </ul>
              )}
              <div className="topbar-divider" />
              {form?.kind === 'create' ? (
                <NameForm
                  text={createText}
                  onText={setCreateText}
                  placeholder={t('topbar.schoolNamePlaceholder')}
                  submitLabel={t('common.create')}
                  blocked={() => false}
                  onSubmit={(e) => void submitCreate(e)}
                />
              ) : (
                <button type="button" className="topbar-new ghost" onClick={() => setForm({ kind: 'create' })}>
                  {t('topbar.newSchool')}
                </button>
              )}
            </div>
          )}
        </div>
      </div>
    </header>
  );
}

function NameForm({
  text,
  onText,
  placeholder,
  submitLabel,
  blocked,
  onSubmit,
}: {
  text: string;
  onText: (text: string) => void;
  placeholder: string;
  submitLabel: string;
  blocked: (name: string) => boolean;
  onSubmit: (event: FormEvent) => void;
}) {
  return (
    <form className="topbar-form" onSubmit={onSubmit}>
      <input autoFocus value={text} placeholder={placeholder} onChange={(e) => onText(e.target.value)} />
      <button type="submit" className="size-sm" disabled={!text.trim() || blocked(text)}>
        {submitLabel}
      </button>
    </form>
  );
}
