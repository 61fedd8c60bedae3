import type { FormEvent, ReactNode } from 'react';
import { Modal } from '../feedback/Modal';
import { useI18n } from '../i18n/I18nProvider';
import { useSubmitOnce } from './useSubmitOnce';
import './createModal.css';

export interface CreateModalProps {
  open: boolean;
  title: ReactNode;
  onClose: () => void;
  /** A returned promise holds further submits off until it settles. */
  onSubmit: () => unknown;
  canSubmit: boolean;
  submitLabel?: string;
  children?: ReactNode;
}

export function CreateModal({ open, title, onClose, onSubmit, canSubmit, submitLabel, children }: CreateModalProps) {
  const { t } = useI18n();
  const submitOnce = useSubmitOnce();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    // A closing dialog takes no second click.
    if (open && canSubmit) void submitOnce(onSubmit);
  };
  return (
    <Modal open={open} onClose={onClose} className="create-dialog" exitMs={170}>
      <form className="create-form" onSubmit={submit}>
        <div className="create-head">
          <h2 className="create-title">{title}</h2>
          <button type="button" className="icon" aria-label={t('common.closeAria')} onClick={onClose}>
            ×
          </button>
        </div>
        <div className="create-body">{children}</div>
        <div className="create-actions">
          <button type="button" className="outline" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" disabled={!canSubmit}>
            {submitLabel ?? t('common.create')}
          </button>
        </div>
      </form>
    </Modal>
  );
}

export function CreateField({ label, children }: { label: ReactNode; children?: ReactNode }) {
  return (
    <label className="create-field">
      <span className="create-field-label">{label}</span>
      {children}
    </label>
  );
}

export function CreateFieldGroup({ label, children }: { label: ReactNode; children?: ReactNode }) {
  return (
    <div className="create-field">
      <span className="create-field-label">{label}</span>
      {children}
    </div>
  );
}
