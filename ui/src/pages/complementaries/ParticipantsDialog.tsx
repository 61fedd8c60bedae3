import { Switch } from '../../controls/Switch';
import { Modal } from '../../feedback/Modal';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { ComplementaryActivityView, TeacherView } from '../../ipc/types';
import { useSchoolCommand } from '../setup/schoolCommand';
import { ParticipantsPicker } from './ParticipantsPicker';

export function ParticipantsDialog({
  activity,
  teachers,
  onClose,
}: {
  activity: ComplementaryActivityView | null;
  teachers: readonly TeacherView[];
  onClose: () => void;
}) {
  const api = useApi();
  const { t } = useI18n();
  const run = useSchoolCommand();
  const all = activity?.participants.kind === 'all';
  const listed = activity && activity.participants.kind === 'specific' ? activity.participants.teacherIds : [];
  const send = (allTeachers: boolean, teacherIds: string[]) => {
    if (!activity) return;
    void run((schoolId) => api.setComplementaryActivityParticipants(schoolId, activity.id, allTeachers, teacherIds));
  };
  return (
    <Modal open={activity !== null} onClose={onClose} className="create-dialog" exitMs={170}>
      {activity && (
        <div className="create-form">
          <div className="create-head">
            <div>
              <div className="eyebrow">{t('complementaries.participants')}</div>
              <h2 className="create-title">{activity.name}</h2>
            </div>
            <button type="button" className="icon" aria-label={t('common.closeAria')} onClick={onClose}>
              ×
            </button>
          </div>
          <div className="create-body">
            <div className="create-switch-row">
              <Switch checked={all} ariaLabel={t('complementaries.allTeachers')} onChange={(on) => send(on, listed)} />
              <span>{t('complementaries.allTeachers')}</span>
            </div>
            {!all && (
              <ParticipantsPicker
                teachers={teachers}
                selectedIds={listed}
                onAdd={(id) => send(false, [...listed, id])}
                onRemove={(id) => send(false, listed.filter((teacherId) => teacherId !== id))}
              />
            )}
          </div>
        </div>
      )}
    </Modal>
  );
}
