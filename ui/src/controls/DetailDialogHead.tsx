import type { ReactNode } from 'react';
import { useI18n } from '../i18n/I18nProvider';

/** Eyebrow, title, optional subtitle and the close button of a detail dialog. */
export function DetailDialogHead({
  eyebrow,
  title,
  subtitle,
  onClose,
  closeLabel,
}: {
  eyebrow: string;
  title: string;
  subtitle?: ReactNode;
  onClose: () => void;
  closeLabel?: string;
}) {
  const { t } = useI18n();
  return (
    <div className="detail-dialog-head">
      <div>
        <div className="eyebrow">{eyebrow}</div>
        <h2 className="detail-dialog-title">{title}</h2>
        {subtitle !== undefined && <div className="muted">{subtitle}</div>}
      </div>
      <button type="button" className="icon" aria-label={closeLabel ?? t('common.closeAria')} onClick={onClose}>
        ×
      </button>
    </div>
  );
}
