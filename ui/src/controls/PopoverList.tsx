import type { KeyboardEvent, ReactNode, RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../i18n/I18nProvider';
import type { Option } from './options';
import { POPOVER_LIST_MAX, POPOVER_WIDTH } from './usePopover';

/** Arrows move the active entry without wrapping; Enter chooses it. Escape is the popover's own (`useDismiss`). */
export function popoverListKeys(count: number, active: number, setActive: (index: number) => void, choose: (index: number) => void) {
  return (event: KeyboardEvent) => {
    if (count === 0) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setActive(Math.min(active + 1, count - 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setActive(Math.max(active - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      choose(active);
    }
  };
}

export interface PopoverListProps {
  host: HTMLElement;
  popover: RefObject<HTMLDivElement | null>;
  position: { top: number; left: number; maxHeight: number } | null;
  close: () => void;
  search: { value: string; placeholder?: string; onChange: (text: string) => void } | null;
  onKeyDown: (event: KeyboardEvent) => void;
  listRef?: RefObject<HTMLDivElement | null>;
  empty: boolean;
  children: ReactNode;
}

/** The popover of the selection controls, rendered into the page or into the dialog that holds the trigger. */
export function PopoverList({ host, popover, position, close, search, onKeyDown, listRef, empty, children }: PopoverListProps) {
  const { t } = useI18n();
  return createPortal(
    <>
      {host !== document.body && <div className="popover-scrim" onMouseDown={close} />}
      <div
        ref={popover}
        className="search-select-popover"
        style={{ width: POPOVER_WIDTH, top: position?.top ?? -9999, left: position?.left ?? -9999, maxHeight: position?.maxHeight }}
      >
        {search && (
          <input
            autoFocus
            className="search-select-search"
            value={search.value}
            placeholder={search.placeholder ?? t('common.searchPlaceholder')}
            onChange={(event) => search.onChange(event.target.value)}
            onKeyDown={onKeyDown}
          />
        )}
        <div
          ref={listRef}
          className="search-select-list"
          role="listbox"
          tabIndex={search ? undefined : -1}
          style={{ maxHeight: POPOVER_LIST_MAX }}
          onKeyDown={search ? undefined : onKeyDown}
        >
          {empty ? <div className="search-select-empty faint">{t('tagSelect.noMatches')}</div> : children}
        </div>
      </div>
    </>,
    host,
  );
}

export function OptionRow({
  option,
  active,
  selected,
  empty,
  onHover,
  onChoose,
}: {
  option: Option;
  active: boolean;
  selected: boolean;
  empty?: boolean;
  onHover: () => void;
  onChoose: () => void;
}) {
  const classes = ['search-select-option', active ? 'is-active' : null, selected ? 'is-selected' : null, empty ? 'search-select-option-empty' : null]
    .filter(Boolean)
    .join(' ');
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      disabled={option.disabled}
      className={classes}
      ref={(element) => {
        if (active) element?.scrollIntoView?.({ block: 'nearest' });
      }}
      onMouseMove={onHover}
      onClick={onChoose}
    >
      {option.label}
    </button>
  );
}
