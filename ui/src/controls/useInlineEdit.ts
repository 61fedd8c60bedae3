import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { formatServiceError } from '../ipc/formatServiceError';

/**
 * The edit cycle shared by the inline editors: click to edit, Enter or blur to
 * commit, Escape to cancel; a failed save or an invalid text keeps the text, marks the field and
 * ignores further commits until the next keystroke. Ended from the keyboard, the edit gives focus
 * back to the display it started from.
 */
export function useInlineEdit<T>(
  value: T,
  shown: (value: T) => string,
  parse: (text: string) => T | null,
  onSave: (next: T) => Promise<unknown>,
  /** What is wrong with a text that must not be saved nor silently dropped, or null. */
  invalid?: (text: string) => string | null,
) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(() => shown(value));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const display = useRef<HTMLElement | null>(null);
  const refocus = useRef(false);

  useEffect(() => {
    if (!editing) setText(shown(value));
  }, [editing, value, shown]);

  useEffect(() => {
    if (editing) input.current?.select();
    else if (refocus.current) display.current?.focus();
    refocus.current = false;
  }, [editing]);

  const stop = () => {
    setEditing(false);
    setText(shown(value));
    setError(null);
  };

  // The text stays in the field, marked, with the focus on it.
  const refuse = (message: string) => {
    refocus.current = false;
    setError(message);
    requestAnimationFrame(() => input.current?.focus());
  };

  const commit = async () => {
    if (saving || error !== null) return;
    const problem = invalid?.(text) ?? null;
    if (problem !== null) {
      refuse(problem);
      return;
    }
    const next = parse(text);
    if (next === null) {
      stop();
      return;
    }
    setSaving(true);
    try {
      await onSave(next);
      setEditing(false);
    } catch (failure) {
      refuse(formatServiceError(failure));
    } finally {
      setSaving(false);
    }
  };

  const inputProps = {
    ref: input,
    value: text,
    disabled: saving,
    title: error ?? undefined,
    'aria-invalid': error !== null ? true : undefined,
    onChange: (event: { target: { value: string } }) => {
      setText(event.target.value);
      setError(null);
    },
    onBlur: () => void commit(),
    onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        refocus.current = true;
        stop();
      } else if (event.key === 'Enter') {
        event.preventDefault();
        refocus.current = true;
        void commit();
      }
    },
  };

  const displayProps = {
    ref: (element: HTMLElement | null) => {
      display.current = element;
    },
    role: 'button' as const,
    tabIndex: 0,
    onClick: () => setEditing(true),
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        setEditing(true);
      }
    },
  };

  return { editing, error, inputProps, displayProps };
}
