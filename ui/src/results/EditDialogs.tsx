import { SearchSelect } from '../controls/SearchSelect';
import { Modal } from '../feedback/Modal';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { ComplementaryActivityView, RosterSessionRef, RosterSolution, RoomView, SlotRef } from '../ipc/types';
import { DIALOG_EXIT_MS, DialogHead } from './EntryDetail';
import { freeRooms, swapCandidates } from './handEdits';
import { rosterNames } from './rosterNames';

/** The subjects of an elective session, when a class-view card stands for the whole block. */
export interface SubjectPick {
  blockId: string;
  subjectIds: string[];
}

export interface SessionDialogState {
  slot: SlotRef;
  session: RosterSessionRef | null;
  pick: SubjectPick | null;
}

function SubjectPicker({ pick, lookups, onPick }: { pick: SubjectPick; lookups: SchoolLookups; onPick: (subjectId: string) => void }) {
  const { t } = useI18n();
  const names = rosterNames(lookups);
  return (
    <>
      <p className="edit-hint">{t('results.swapPickSubject')}</p>
      <div className="edit-options">
        {pick.subjectIds.map((subjectId) => (
          <button key={subjectId} type="button" className="outline edit-option" onClick={() => onPick(subjectId)}>
            {names.subject(subjectId)}
          </button>
        ))}
      </div>
    </>
  );
}

interface SessionDialogProps {
  state: SessionDialogState | null;
  open: boolean;
  roster: RosterSolution;
  lookups: SchoolLookups;
  onPickSubject: (subjectId: string) => void;
  onClose: () => void;
}

export function SwapDialog({ state, open, roster, lookups, onPickSubject, onChoose, onClose }: SessionDialogProps & { onChoose: (target: RosterSessionRef) => void }) {
  const { t } = useI18n();
  const picking = state !== null && state.pick !== null && state.session === null;
  const candidates = state && !picking ? swapCandidates(roster, lookups, state.slot, state.session) : [];
  return (
    <Modal open={open && state !== null} onClose={onClose} className="edit-dialog" exitMs={DIALOG_EXIT_MS}>
      {state && (
        <>
          <DialogHead title={t('results.swapTitle')} onClose={onClose} />
          <div className="detail-body">
            {picking ? (
              <SubjectPicker pick={state.pick!} lookups={lookups} onPick={onPickSubject} />
            ) : (
              <>
                <p className="edit-hint">{t('results.swapPickTarget')}</p>
                {candidates.length === 0 ? (
                  <p className="edit-empty muted">{t('results.swapEmpty')}</p>
                ) : (
                  <div className="edit-options">
                    {candidates.map((candidate) => (
                      <button key={candidate.label + JSON.stringify(candidate.ref)} type="button" className="outline edit-option" title={candidate.label} onClick={() => onChoose(candidate.ref)}>
                        {candidate.label}
                      </button>
                    ))}
                  </div>
                )}
              </>
            )}
          </div>
        </>
      )}
    </Modal>
  );
}

export function MoveDialog({ state, open, roster, lookups, rooms, onPickSubject, onChoose, onClose }: SessionDialogProps & { rooms: readonly RoomView[]; onChoose: (roomId: string) => void }) {
  const { t } = useI18n();
  const picking = state !== null && state.pick !== null && state.session === null;
  const free = state && !picking ? freeRooms(roster, rooms, state.slot) : [];
  return (
    <Modal open={open && state !== null} onClose={onClose} className="edit-dialog" exitMs={DIALOG_EXIT_MS}>
      {state && (
        <>
          <DialogHead title={t('results.moveTitle')} onClose={onClose} />
          <div className="detail-body">
            {picking ? (
              <SubjectPicker pick={state.pick!} lookups={lookups} onPick={onPickSubject} />
            ) : (
              <>
                <p className="edit-hint">{t('results.movePickRoom')}</p>
                {free.length === 0 ? (
                  <p className="edit-empty muted">{t('results.moveEmpty')}</p>
                ) : (
                  <div className="edit-options">
                    {free.map((room) => (
                      <button key={room.id} type="button" className="outline edit-option" title={room.name} onClick={() => onChoose(room.id)}>
                        {room.name}
                      </button>
                    ))}
                  </div>
                )}
              </>
            )}
          </div>
        </>
      )}
    </Modal>
  );
}

export interface AssignDialogState {
  slot: SlotRef;
  teacherId: string;
}

export function AssignComplementaryDialog({
  state,
  open,
  teacherName,
  activities,
  activityId,
  onActivity,
  onConfirm,
  onClose,
}: {
  state: AssignDialogState | null;
  open: boolean;
  teacherName: string;
  activities: readonly ComplementaryActivityView[];
  activityId: string | null;
  onActivity: (id: string) => void;
  onConfirm: () => void;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const options = activities.map((a) => ({ id: a.id, label: `${a.code} · ${a.name}` }));
  return (
    <Modal open={open && state !== null} onClose={onClose} className="edit-dialog" exitMs={DIALOG_EXIT_MS}>
      {state && (
        <>
          <DialogHead title={t('results.assignComplementaryTitle')} onClose={onClose} />
          <div className="detail-body">
            <p className="edit-hint">{t('results.assignComplementaryHint', { teacher: teacherName })}</p>
            <SearchSelect options={options} value={activityId} onChange={onActivity} ariaLabel={t('results.assignComplementaryTitle')} />
          </div>
          <div className="edit-actions">
            <button type="button" className="outline" onClick={onClose}>
              {t('common.cancel')}
            </button>
            <button type="button" disabled={!activityId} onClick={onConfirm}>
              {t('common.confirm')}
            </button>
          </div>
        </>
      )}
    </Modal>
  );
}
