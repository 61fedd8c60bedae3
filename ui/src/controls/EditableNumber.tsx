import { useI18n } from '../i18n/I18nProvider';
import { useInlineEdit } from './useInlineEdit';
import './editable.css';

export interface EditableNumberProps {
  value: number;
  onSave: (next: number) => Promise<unknown>;
  min?: number;
  className?: string;
}

const asText = (value: number) => String(value);

export function EditableNumber({ value, onSave, min = 1, className }: EditableNumberProps) {
  const { t } = useI18n();
  const parse = (text: string) => {
    const parsed = parseInt(text, 10);
    return Number.isNaN(parsed) || parsed < min || parsed === value ? null : parsed;
  };
  const { editing, error, inputProps, displayProps } = useInlineEdit(value, asText, parse, onSave);
  const extra = className ? ` ${className}` : '';
  if (editing) {
    return (
      <input
        autoFocus
        type="number"
        min={min}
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
