import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../i18n/I18nProvider';
import { useDismiss } from './useDismiss';
import { popoverHost } from './usePopover';
import './subjectColorPicker.css';

export const SUBJECT_PALETTE: readonly string[] = [
  '#2f4ea8', '#0891b2', '#059669', '#6b9e3e', '#c46d2b', '#d94b3a',
  '#8b5cf6', '#d946a6', '#7c3aed', '#ea580c', '#8a6a1f', '#64748b',
];

const PICKER_WIDTH = 220;

export function isValidColor(color: string): boolean {
  return /^#[0-9a-fA-F]{6}$/.test(color.trim());
}

export function normalColor(color: string): string {
  return color.trim().toLowerCase();
}

function hex(channel: number): string {
  return Math.floor(channel * 255 + 0.5).toString(16).padStart(2, '0');
}

export function hslToHex(hue: number, saturation: number, lightness: number): string {
  const c = (1 - Math.abs(2 * lightness - 1)) * saturation;
  const h = hue / 60;
  const x = c * (1 - Math.abs((h % 2) - 1));
  const sector = Math.floor(h) % 6;
  const [r, g, b] = [
    [c, x, 0],
    [x, c, 0],
    [0, c, x],
    [0, x, c],
    [x, 0, c],
    [c, 0, x],
  ][sector];
  const m = lightness - c / 2;
  return `#${hex(r + m)}${hex(g + m)}${hex(b + m)}`;
}

/** The first palette colour not in use, then golden-angle hues. */
export function nextSubjectColor(inUse: readonly string[]): string {
  const used = new Set(inUse.map(normalColor));
  const free = SUBJECT_PALETTE.find((color) => !used.has(color));
  if (free) return free;
  for (let i = 0; ; i++) {
    const candidate = hslToHex((i * 137.508) % 360, 0.55, 0.45);
    if (!used.has(candidate)) return candidate;
  }
}

export interface SubjectColorPickerProps {
  value: string;
  onChange: (color: string) => void;
  disabled?: boolean;
  ariaLabel?: string;
}

export function SubjectColorPicker({ value, onChange, disabled, ariaLabel }: SubjectColorPickerProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const [place, setPlace] = useState({ top: 0, left: 0 });
  const [preview, setPreview] = useState<string | null>(null);
  const pending = useRef<string | null>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const custom = useRef<HTMLInputElement>(null);
  const valueRef = useRef(value);
  valueRef.current = value;
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;

  const close = () => {
    setOpen(false);
    const chosen = pending.current;
    pending.current = null;
    if (chosen !== null && isValidColor(chosen) && normalColor(chosen) !== normalColor(valueRef.current)) {
      onChangeRef.current(normalColor(chosen));
    }
  };
  const closeRef = useRef(close);
  closeRef.current = close;

  const openPicker = () => {
    const rect = trigger.current!.getBoundingClientRect();
    const left = rect.left + PICKER_WIDTH > window.innerWidth - 8 ? window.innerWidth - PICKER_WIDTH - 8 : rect.left;
    setPlace({ top: rect.bottom + 6, left });
    setPreview(null);
    pending.current = null;
    setOpen(true);
  };

  useDismiss(open, [trigger, popover], close);

  // The native change event is the chooser's final confirmation.
  useEffect(() => {
    const input = custom.current;
    if (!open || !input) return;
    const confirmed = () => {
      pending.current = input.value;
      closeRef.current();
    };
    input.addEventListener('change', confirmed);
    return () => input.removeEventListener('change', confirmed);
  }, [open]);

  const shown = preview ?? value;
  const host = open ? popoverHost(trigger.current) : null;
  return (
    <>
      <button
        ref={trigger}
        type="button"
        className="color-swatch-trigger"
        style={{ background: shown }}
        title={shown}
        aria-label={ariaLabel ?? t('color.change')}
        aria-expanded={open}
        disabled={disabled}
        onClick={() => (open ? close() : openPicker())}
      />
      {open &&
        host &&
        createPortal(
          <>
            {host !== document.body && <div className="popover-scrim" onMouseDown={close} />}
            <div ref={popover} className="color-popover" style={{ top: place.top, left: place.left, width: PICKER_WIDTH }}>
              <div className="color-grid">
                {SUBJECT_PALETTE.map((color) => (
                  <button
                    key={color}
                    type="button"
                    className={color === normalColor(shown) ? 'color-swatch is-selected' : 'color-swatch'}
                    style={{ background: color }}
                    title={color}
                    aria-label={color}
                    aria-pressed={color === normalColor(shown)}
                    onClick={() => {
                      pending.current = color;
                      close();
                    }}
                  />
                ))}
              </div>
              <button type="button" className="ghost size-sm color-custom" onClick={() => custom.current?.click()}>
                {t('color.custom')}
              </button>
              <input
                ref={custom}
                type="color"
                className="color-native"
                defaultValue={isValidColor(value) ? normalColor(value) : '#000000'}
                onInput={(event) => {
                  pending.current = event.currentTarget.value;
                  setPreview(event.currentTarget.value);
                }}
              />
            </div>
          </>,
          host,
        )}
    </>
  );
}
