import { useI18n } from '../i18n/I18nProvider';
import { useInlineEdit } from './useInlineEdit';
import './editable.css';

export interface EditableTextProps {
  value: string;
  onSave: (next: string) => Promise<unknown>;
  placeholder?: string;
  className?: string;
}

const asText = (value: string) => value;

export function EditableText({ value, onSave, placeholder, className }: EditableTextProps) {
  const { t } = useI18n();
  const parse = (text: string) => {
    const trimmed = text.trim();
    return trimmed === '' || trimmed === value.trim() ? null : trimmed;
  };
  const { editing, error, inputProps, displayProps } = useInlineEdit(value, asText, parse, onSave);
  const extra = className ? ` ${className}` : '';
  if (editing) {
    return (
      <input autoFocus className={`editable-input${error !== null ? ' editable-input-error' : ''}${extra}`} {...inputProps} />
    );
  }
  return (
    <span className={`editable-display${extra}`} title={t('editable.clickToEdit')} {...displayProps}>
      {value === '' ? <span className="editable-placeholder">{placeholder ?? t('editable.empty')}</span> : value}
    </span>
  );
}
