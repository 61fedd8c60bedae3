import { useI18n } from '../i18n/I18nProvider';
import { useInlineEdit } from './useInlineEdit';
import { MAX_COUNT, parseWholeNumber } from './wholeNumber';
import './editable.css';

export interface EditableNumberProps {
  value: number;
  onSave: (next: number) => Promise<unknown>;
  min?: number;
  max?: number;
  className?: string;
}

const asText = (value: number) => String(value);

export function EditableNumber({ value, onSave, min = 1, max = MAX_COUNT, className }: EditableNumberProps) {
  const { t } = useI18n();
  const inRange = (text: string) => {
    const parsed = parseWholeNumber(text);
    return parsed !== null && parsed >= min && parsed <= max ? parsed : null;
  };
  const parse = (text: string) => {
    const parsed = inRange(text);
    return parsed === value ? null : parsed;
  };
  const invalid = (text: string) => {
    if (inRange(text) !== null) return null;
    return max === MAX_COUNT ? t('editable.wholeNumberAtLeast', { min }) : t('editable.wholeNumberFromTo', { min, max });
  };
  const { editing, error, inputProps, displayProps } = useInlineEdit(value, asText, parse, onSave, invalid);
  const extra = className ? ` ${className}` : '';
  if (editing) {
    return (
      <input
        autoFocus
        type="number"
        min={min}
        max={max}
        className={`editable-input${error !== null ? ' editable-input-error' : ''}${extra}`}
        {...inputProps}
      />
    );
  }
  return (
    <span className={`editable-display${extra}`} title={t('editable.clickToEdit')} {...displayProps}>
      {value}
    </span>
  );
}
