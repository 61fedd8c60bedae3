import type { ReactNode } from 'react';

export interface OptionCard<Value extends string> {
  value: Value;
  label: string;
  sample: string;
  preview?: ReactNode;
}

export function OptionCards<Value extends string>({
  options,
  current,
  ariaLabel,
  onChoose,
}: {
  options: readonly OptionCard<Value>[];
  current: Value;
  ariaLabel: string;
  onChoose: (value: Value) => void;
}) {
  return (
    <div className="option-cards" role="radiogroup" aria-label={ariaLabel}>
      {options.map((option) => {
        const checked = option.value === current;
        return (
          <button
            key={option.value}
            type="button"
            role="radio"
            aria-checked={checked}
            className={checked ? 'option-card is-checked' : 'option-card'}
            onClick={() => onChoose(option.value)}
          >
            <span className="option-card-top">
              <span className="option-card-label">{option.label}</span>
              <span className="option-card-sample">{option.sample}</span>
            </span>
            {option.preview}
          </button>
        );
      })}
    </div>
  );
}
