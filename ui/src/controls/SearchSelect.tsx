import { useMemo, useRef, useState } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { Icon, type IconName } from './Icon';
import { searchSelectEntries, type Option } from './options';
import { OptionRow, PopoverList, popoverListKeys } from './PopoverList';
import { popoverHost, usePopover } from './usePopover';
import './searchSelect.css';

export type { Option } from './options';

export interface SearchSelectProps {
  options: readonly Option[];
  value: string | null | undefined;
  onChange: (id: string) => void;
  placeholder?: string;
  searchPlaceholder?: string;
  emptyOptionLabel?: string;
  disabled?: boolean;
  searchable?: boolean;
  sorted?: boolean;
  className?: string;
  ariaLabel?: string;
  icon?: IconName;
  title?: string;
}

export function SearchSelect({
  options,
  value,
  onChange,
  placeholder,
  searchPlaceholder,
  emptyOptionLabel,
  disabled,
  searchable = options.length > 7,
  sorted = true,
  className,
  ariaLabel,
  icon,
  title,
}: SearchSelectProps) {
  const { t } = useI18n();
  const [search, setSearch] = useState('');
  const [active, setActive] = useState(0);
  const list = useRef<HTMLDivElement>(null);
  const triggerButton = useRef<HTMLButtonElement | null>(null);
  const entries = useMemo(
    () => searchSelectEntries(options, search, sorted, emptyOptionLabel),
    [options, search, sorted, emptyOptionLabel],
  );
  const { open, setOpen, close, trigger, popover, position } = usePopover(() => {
    setSearch('');
    setActive(0);
  }, entries.length);
  const activeIndex = Math.min(active, Math.max(0, entries.length - 1));

  const openPopover = () => {
    const current = searchSelectEntries(options, '', sorted, emptyOptionLabel).findIndex((e) => e.id === (value ?? ''));
    setActive(current >= 0 ? current : 0);
    setOpen(true);
    if (!searchable) requestAnimationFrame(() => list.current?.focus());
  };

  const choose = (option: Option | undefined) => {
    if (!option || option.disabled) return;
    onChange(option.id);
    close();
    triggerButton.current?.focus();
  };

  const onKeyDown = popoverListKeys(entries.length, activeIndex, setActive, (i) => choose(entries[i]));

  const selected = options.find((option) => option.id === value);
  const label = selected?.label ?? placeholder ?? t('common.select');
  const host = open ? popoverHost(triggerButton.current) : null;

  return (
    <>
      <button
        ref={(element) => {
          triggerButton.current = element;
          trigger.current = element;
        }}
        type="button"
        className={[icon ? 'search-select-icon-trigger icon' : 'search-select-trigger outline', className].filter(Boolean).join(' ')}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-label={ariaLabel}
        title={icon ? (title ?? ariaLabel) : undefined}
        disabled={disabled}
        onClick={() => (open ? close() : openPopover())}
      >
        {icon ? (
          <Icon name={icon} size={13} />
        ) : (
          <>
            <span className={selected ? 'search-select-label' : 'search-select-label is-placeholder'}>{label}</span>
            <span className="search-select-caret" aria-hidden="true">
              ▾
            </span>
          </>
        )}
      </button>
      {open && host && (
        <PopoverList
          host={host}
          popover={popover}
          position={position}
          close={close}
          search={
            searchable
              ? {
                  value: search,
                  placeholder: searchPlaceholder,
                  onChange: (text) => {
                    setSearch(text);
                    // The empty entry stays first; a search highlights its first match.
                    setActive(emptyOptionLabel !== undefined && text.trim() !== '' ? 1 : 0);
                  },
                }
              : null
          }
          onKeyDown={onKeyDown}
          listRef={list}
          empty={entries.length === 0}
        >
          {entries.map((option, index) => (
            <OptionRow
              key={option.id === '' ? '\u0000empty' : option.id}
              option={option}
              active={index === activeIndex}
              selected={option.id === (value ?? '') && (option.id !== '' || emptyOptionLabel !== undefined)}
              empty={option.id === '' && emptyOptionLabel !== undefined}
              onHover={() => setActive(index)}
              onChoose={() => choose(option)}
            />
          ))}
        </PopoverList>
      )}
    </>
  );
}
