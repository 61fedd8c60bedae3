import { useMemo, useState } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { OptionRow, PopoverList, popoverListKeys } from './PopoverList';
import { searchSelectEntries, type Option } from './options';
import { popoverHost, usePopover } from './usePopover';
import './tagSelect.css';

export interface TagSelectProps {
  options: readonly Option[];
  selectedIds: readonly string[];
  onAdd: (id: string) => void;
  onRemove: (id: string) => void;
  searchPlaceholder?: string;
  addLabel?: string;
  emptyLabel?: string;
}

export function TagSelect({ options, selectedIds, onAdd, onRemove, searchPlaceholder, addLabel, emptyLabel }: TagSelectProps) {
  const { t } = useI18n();
  const [search, setSearch] = useState('');
  const [active, setActive] = useState(0);
  const chosen = selectedIds.flatMap((id) => options.filter((option) => option.id === id));
  const entries = useMemo(() => {
    const taken = new Set(selectedIds);
    return searchSelectEntries(
      options.filter((option) => !taken.has(option.id)).map(({ id, label }) => ({ id, label })),
      search,
      true,
    );
  }, [options, selectedIds, search]);
  const { open, setOpen, close, trigger, popover, position } = usePopover(() => {
    setSearch('');
    setActive(0);
  }, `${chosen.length}:${entries.length}`);
  const activeIndex = Math.min(active, Math.max(0, entries.length - 1));
  const shownEmpty = emptyLabel ?? t('tagSelect.noneSelected');

  const add = (option: Option | undefined) => {
    if (!option) return;
    onAdd(option.id);
    setActive(0);
  };

  const onKeyDown = popoverListKeys(entries.length, activeIndex, setActive, (i) => add(entries[i]));

  const host = open ? popoverHost(trigger.current) : null;
  return (
    <div className="tag-select">
      {chosen.map((option) => (
        <span key={option.id} className="tag-select-tag">
          {option.label}
          <button
            type="button"
            className="tag-select-remove ghost"
            aria-label={t('tagSelect.removeAria', { name: option.label })}
            onClick={() => onRemove(option.id)}
          >
            ×
          </button>
        </span>
      ))}
      {chosen.length === 0 && shownEmpty !== '' && <span className="tag-select-empty faint">{shownEmpty}</span>}
      <button
        ref={(element) => {
          trigger.current = element;
        }}
        type="button"
        className="tag-select-add ghost size-sm"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        {`+ ${addLabel ?? t('common.add')}`}
      </button>
      {open && host && (
        <PopoverList
          host={host}
          popover={popover}
          position={position}
          close={close}
          search={{
            value: search,
            placeholder: searchPlaceholder,
            onChange: (text) => {
              setSearch(text);
              setActive(0);
            },
          }}
          onKeyDown={onKeyDown}
          empty={entries.length === 0}
        >
          {entries.map((option, index) => (
            <OptionRow
              key={option.id}
              option={option}
              active={index === activeIndex}
              selected={false}
              onHover={() => setActive(index)}
              onChoose={() => add(option)}
            />
          ))}
        </PopoverList>
      )}
    </div>
  );
}
