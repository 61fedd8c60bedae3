import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { MAX_COUNT, parseWholeNumber } from './wholeNumber';
import './stepper.css';

export interface StepperProps {
  value: number;
  /** A change that resolves false (a failed command) puts the stored value back in the field. */
  onChange: (next: number) => void | Promise<boolean>;
  min?: number;
  max?: number;
  ariaLabel?: string;
}

export function clampStep(value: number, min: number, max: number | undefined): number {
  if (value < min) return min;
  if (max !== undefined && value > max) return max;
  return value;
}

export function Stepper({ value, onChange, min = 0, max, ariaLabel }: StepperProps) {
  const { t } = useI18n();
  const [text, setText] = useState(String(value));
  const [focused, setFocused] = useState(false);
  const stored = useRef(value);
  stored.current = value;

  useEffect(() => {
    if (!focused) setText(String(value));
  }, [value, focused]);

  const send = (next: number) => {
    const clamped = clampStep(next, min, max ?? MAX_COUNT);
    if (clamped !== value) {
      void Promise.resolve(onChange(clamped)).then((ok) => {
        if (ok === false) setText(String(stored.current));
      });
    }
    return clamped;
  };

  // A text that is no whole number ("1.5", "1e3") changes nothing: the field shows the value again.
  const commit = () => {
    const parsed = parseWholeNumber(text);
    setText(String(parsed === null ? value : send(parsed)));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      // Leaving the field commits it, once.
      event.currentTarget.blur();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      setText(String(send(value + (event.key === 'ArrowUp' ? 1 : -1))));
    }
  };

  return (
    <span className="stepper">
      <button type="button" className="stepper-btn ghost" aria-label={t('common.decrease')} disabled={value <= min} onClick={() => send(value - 1)}>
        −
      </button>
      <input
        className="stepper-input mono"
        inputMode="numeric"
        aria-label={ariaLabel}
        value={text}
        onFocus={() => setFocused(true)}
        onBlur={() => {
          setFocused(false);
          commit();
        }}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button
        type="button"
        className="stepper-btn ghost"
        aria-label={t('common.increase')}
        disabled={max !== undefined && value >= max}
        onClick={() => send(value + 1)}
      >
        +
      </button>
    </span>
  );
}
