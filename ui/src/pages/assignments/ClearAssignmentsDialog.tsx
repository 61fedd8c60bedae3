import { useState } from 'react';
import { Modal } from '../../feedback/Modal';
import { useI18n } from '../../i18n/I18nProvider';
import { DetailDialogHead } from '../../controls/DetailDialogHead';
import type { TeacherAssignmentCounts } from './requirementRules';
import { useSubmitOnce } from '../../controls/useSubmitOnce';

export function ClearAssignmentsDialog({
  open,
  counts,
  onClose,
  onConfirm,
}: {
  open: boolean;
  counts: TeacherAssignmentCounts;
  onClose: () => void;
  onConfirm: () => Promise<boolean>;
}) {
  return (
    <Modal open={open} onClose={onClose} className="detail-dialog assign-clear-dialog">
      {open && <ClearContent counts={counts} onClose={onClose} onConfirm={onConfirm} />}
    </Modal>
  );
}

function ClearContent({ counts, onClose, onConfirm }: { counts: TeacherAssignmentCounts; onClose: () => void; onConfirm: () => Promise<boolean> }) {
  const { t } = useI18n();
  const [phrase, setPhrase] = useState('');
  const submitOnce = useSubmitOnce();
  const word = t('assignments.clearAllConfirmWord');
  const matches = phrase.trim() === word;
  return (
    <div className="detail-dialog-content">
      <DetailDialogHead eyebrow={t('assignments.clearAllEyebrow')} title={t('assignments.clearAllTitle')} onClose={onClose} closeLabel={t('common.close')} />
      <form
        className="detail-dialog-body"
        onSubmit={(event) => {
          event.preventDefault();
          if (phrase.trim() === word) void submitOnce(onConfirm);
        }}
      >
        <p className="assign-clear-warning">{t('assignments.clearAllBody')}</p>
        <section className="assign-clear-impact" aria-label={t('assignments.clearAllImpact')}>
          <div>
            <span className="mono assign-clear-count">{counts.classAssignments}</span> {t('assignments.clearAllClassAssignments')}
          </div>
          <div>
            <span className="mono assign-clear-count">{counts.electiveAssignments}</span> {t('assignments.clearAllElectiveBlocks')}
          </div>
        </section>
        <p>{t('assignments.clearAllConfirmIntro', { word })}</p>
        <label className="assign-clear-field">
          <span>{t('assignments.clearAllInputLabel')}</span>
          <input
            value={phrase}
            placeholder={t('assignments.clearAllInputPlaceholder', { word })}
            autoComplete="off"
            autoCapitalize="characters"
            spellCheck={false}
            onChange={(e) => setPhrase(e.target.value)}
          />
        </label>
        <div className="detail-dialog-actions">
          <button type="button" className="outline" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="danger-solid" disabled={!matches}>
            {t('assignments.clearAllConfirm')}
          </button>
        </div>
      </form>
    </div>
  );
}
