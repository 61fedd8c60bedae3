import { useState } from 'react';
import { useI18n } from '../../i18n/I18nProvider';

export function HoverWarning() {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const detail = t('complementaries.allTogetherWarningDetail');
  return (
    <span
      className="hover-warning"
      tabIndex={0}
      aria-label={detail}
      onMouseEnter={() => setOpen(true)}
      onMouseLeave={() => setOpen(false)}
      onFocus={() => setOpen(true)}
      onBlur={() => setOpen(false)}
    >
      <svg className="hover-warning-icon" width={12} height={12} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.6} strokeLinejoin="round" aria-hidden="true">
        <path d="M8 2 14.5 13.5h-13z" />
        <path d="M8 6.5v3.2M8 11.6v.1" strokeLinecap="round" />
      </svg>
      <span className="hover-warning-label">{t('complementaries.allTogetherWarning')}</span>
      {open && (
        <span className="hover-warning-bubble" role="tooltip">
          {detail}
        </span>
      )}
    </span>
  );
}
