import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router';
import { useI18n } from '../i18n/I18nProvider';
import { useSchool } from '../school/SchoolProvider';
import { Icon } from '../controls/Icon';
import { groupPaletteEntries, paletteEntries, type PaletteEntry, type PaletteIconName } from '../search/paletteEntries';
import './commandPalette.css';

function PaletteIcon({ name }: { name: PaletteIconName }) {
  switch (name) {
    case 'subject':
      return <Icon name="book" size={14} />;
    case 'teacher':
      return <Icon name="user" size={14} />;
    case 'class':
      return <Icon name="users" size={14} />;
    case 'room':
      return <Icon name="door" size={14} />;
    case 'spark':
    case 'calendar':
      return <Icon name={name} size={14} />;
    case 'page':
      return (
        <svg width={14} height={14} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.4} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
          <path d="M4 1.5h5.5L12.5 4.5V14a.5.5 0 0 1-.5.5H4a.5.5 0 0 1-.5-.5V2a.5.5 0 0 1 .5-.5z" />
          <path d="M9.5 1.5v3h3" />
        </svg>
      );
  }
}

export function CommandPalette({ open, onClose }: { open: boolean; onClose: () => void }) {
  if (!open) return null;
  return <OpenPalette onClose={onClose} />;
}

function OpenPalette({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const { current, roster } = useSchool();
  const navigate = useNavigate();
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  const entries = useMemo(() => paletteEntries(current, roster, t), [current, roster, t]);
  const groups = useMemo(() => groupPaletteEntries(entries, query, t), [entries, query, t]);
  const flat = useMemo(() => groups.flatMap((group) => group.entries), [groups]);
  const active = selected < flat.length ? selected : 0;

  useEffect(() => {
    const frame = requestAnimationFrame(() => input.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  useLayoutEffect(() => {
    list.current?.querySelector('.cmdk-row.is-active')?.scrollIntoView?.({ block: 'nearest' });
  }, [active, flat]);

  const run = (entry: PaletteEntry) => {
    onClose();
    navigate(entry.path);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected(flat.length === 0 ? 0 : Math.min(active + 1, flat.length - 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected(Math.max(active - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const entry = flat[active];
      if (entry) run(entry);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    }
  };

  let index = 0;
  return (
    <div
      className="cmdk-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="cmdk" role="dialog" aria-modal="true" aria-label={t('palette.aria')} onKeyDown={onKeyDown}>
        <div className="cmdk-input-row">
          <PaletteIcon name="page" />
          <input
            ref={input}
            className="cmdk-input"
            value={query}
            placeholder={t('palette.inputPlaceholder')}
            onChange={(event) => {
              setQuery(event.target.value);
              setSelected(0);
            }}
          />
          <kbd className="cmdk-key">esc</kbd>
        </div>
        <div className="cmdk-list" ref={list}>
          {groups.length === 0 ? (
            <div className="cmdk-empty muted">{t('palette.noMatches')}</div>
          ) : (
            groups.map((group) => (
              <div key={group.section} className="cmdk-group">
                <div className="cmdk-group-title eyebrow">{t(group.section)}</div>
                {group.entries.map((entry) => {
                  const rowIndex = index++;
                  return (
                    <div
                      key={entry.id}
                      className={rowIndex === active ? 'cmdk-row is-active' : 'cmdk-row'}
                      role="option"
                      aria-selected={rowIndex === active}
                      onMouseMove={() => setSelected(rowIndex)}
                      onClick={() => run(entry)}
                    >
                      <PaletteIcon name={entry.icon} />
                      <span className="cmdk-row-label">{entry.label}</span>
                      {entry.hint && <span className="cmdk-row-hint muted">{entry.hint}</span>}
                    </div>
                  );
                })}
              </div>
            ))
          )}
        </div>
        <div className="cmdk-footer faint">
          <span>
            <kbd className="cmdk-key">↑</kbd> <kbd className="cmdk-key">↓</kbd> {t('palette.navigate')}
          </span>
          <span>
            <kbd className="cmdk-key">↵</kbd> {t('palette.open')}
          </span>
          <span>
            <kbd className="cmdk-key">esc</kbd> {t('palette.close')}
          </span>
        </div>
      </div>
    </div>
  );
}
