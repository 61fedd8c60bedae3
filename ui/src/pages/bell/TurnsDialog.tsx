import { useEffect, useRef } from 'react';
import { useCursorTooltip } from '../../controls/CursorTooltip';
import { Modal } from '../../feedback/Modal';
import { useI18n } from '../../i18n/I18nProvider';
import type { SchoolView } from '../../ipc/types';
import { DetailDialogHead } from '../../controls/DetailDialogHead';
import { TurnListSection } from './TurnListSection';
import { TurnMatrixSection } from './TurnMatrixSection';
import { TurnPainterSection } from './TurnPainterSection';

export type TurnsSection = 'assign' | 'matrix' | null;

export interface TurnsDialogProps {
  school: SchoolView;
  open: boolean;
  onClose: () => void;
  mutate: (operation: () => Promise<SchoolView>) => Promise<boolean>;
  initialSection: TurnsSection;
}

export function TurnsDialog({ school, open, onClose, mutate, initialSection }: TurnsDialogProps) {
  return (
    <Modal open={open} onClose={onClose} className="detail-dialog oncall-turns-dialog">
      {open && <TurnsContent school={school} onClose={onClose} mutate={mutate} initialSection={initialSection} />}
    </Modal>
  );
}

/** The dialog's three sections: the turns, the painter of slots, the teachers' duties per turn. */
function TurnsContent({ school, onClose, mutate, initialSection }: Omit<TurnsDialogProps, 'open'>) {
  const { t } = useI18n();
  const { bind, tooltip } = useCursorTooltip();
  const assignSection = useRef<HTMLElement>(null);
  const matrixSection = useRef<HTMLElement>(null);
  const hasTurns = school.turns.length > 0;

  useEffect(() => {
    const target = initialSection === 'assign' ? assignSection.current : initialSection === 'matrix' ? matrixSection.current : null;
    target?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
  }, [initialSection]);

  return (
    <div className="detail-dialog-content">
      <DetailDialogHead eyebrow={t('oncall.turnsEyebrow')} title={t('oncall.turnsTitle')} subtitle={t('oncall.turnsSubtitle')} onClose={onClose} />
      <div className="detail-dialog-body oncall-body">
        <TurnListSection school={school} mutate={mutate} />
        <TurnPainterSection school={school} mutate={mutate} sectionRef={assignSection} />
        {hasTurns && <TurnMatrixSection school={school} mutate={mutate} sectionRef={matrixSection} bind={bind} />}
      </div>
      {tooltip}
    </div>
  );
}
