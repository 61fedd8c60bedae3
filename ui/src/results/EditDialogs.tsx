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

interface EditChoice {
  key: string;
  label: string;
  choose: () => void;
}

/** A session's edit: its subject picked first when the card stands for a whole block, then one of the choices. */
function SessionChoiceDialog({
  state,
  open,
  lookups,
  onPickSubject,
  onClose,
  title,
  hint,
  empty,
  choices,
}: Omit<SessionDialogProps, 'roster'> & { title: string; hint: string; empty: string; choices: (state: SessionDialogState) => EditChoice[] }) {
  const picking = state !== null && state.pick !== null && state.session === null;
  const listed = state && !picking ? choices(state) : [];
  return (
    <Modal open={open && state !== null} onClose={onClose} className="edit-dialog" exitMs={DIALOG_EXIT_MS}>
      {state && (
        <>
          <DialogHead title={title} onClose={onClose} />
          <div className="detail-body">
            {picking ? (
              <SubjectPicker pick={state.pick!} lookups={lookups} onPick={onPickSubject} />
            ) : (
              <>
                <p className="edit-hint">{hint}</p>
                {listed.length === 0 ? (
                  <p className="edit-empty muted">{empty}</p>
                ) : (
                  <div className="edit-options">
                    {listed.map((choice) => (
                      <button key={choice.key} type="button" className="outline edit-option" title={choice.label} onClick={choice.choose}>
                        {choice.label}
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

export function SwapDialog({ roster, lookups, onChoose, ...props }: SessionDialogProps & { onChoose: (target: RosterSessionRef) => void }) {
  const { t } = useI18n();
  return (
    <SessionChoiceDialog
      {...props}
      lookups={lookups}
      title={t('results.swapTitle')}
      hint={t('results.swapPickTarget')}
      empty={t('results.swapEmpty')}
      choices={(state) =>
        swapCandidates(roster, lookups, state.slot, state.session).map((candidate) => ({
          key: candidate.label + JSON.stringify(candidate.ref),
          label: candidate.label,
          choose: () => onChoose(candidate.ref),
        }))
      }
    />
  );
}

export function MoveDialog({ roster, rooms, onChoose, ...props }: SessionDialogProps & { rooms: readonly RoomView[]; onChoose: (roomId: string) => void }) {
  const { t } = useI18n();
  return (
    <SessionChoiceDialog
      {...props}
      title={t('results.moveTitle')}
      hint={t('results.movePickRoom')}
      empty={t('results.moveEmpty')}
      choices={(state) => freeRooms(roster, rooms, state.slot).map((room) => ({ key: room.id, label: room.name, choose: () => onChoose(room.id) }))}
    />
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
