import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { ContextMenu, type ContextMenuItem, type ContextMenuModel } from '../controls/Cards';
import { useConfirm } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { rosterEditWarningText } from '../helpers/rosterEditWarning';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { ApiClient } from '../ipc/api';
import { formatServiceError } from '../ipc/formatServiceError';
import type { DayOfWeek, RosterEditCommand, RosterSessionRef, RosterSolution, SchoolView } from '../ipc/types';
import { AssignComplementaryDialog, MoveDialog, SwapDialog, type AssignDialogState, type SessionDialogState, type SubjectPick } from './EditDialogs';
import { assignmentRef, electiveSubjectRef, slotRef } from './handEdits';
import type { GridEntry, TimeRow, ViewBy } from './rosterGrid';
import { rosterNames } from './rosterNames';
import { useClosable } from './useClosable';

export interface RosterEditsProps {
  client: ApiClient;
  school: SchoolView | null;
  roster: RosterSolution;
  lookups: SchoolLookups;
  viewBy: ViewBy;
  /** The teacher shown in the teacher view ("" when none). */
  shownTeacher: string;
  setRoster: (roster: RosterSolution) => void;
  onApplied: () => void;
}

export interface RosterEdits {
  cardMenu: (event: MouseEvent, entry: GridEntry) => void;
  cellMenu: (event: MouseEvent, day: DayOfWeek, row: TimeRow) => void;
  /** Whether a cell has a menu: then the cells take the focus, so the keyboard opens it too. */
  cellMenuOpens: boolean;
  elements: ReactNode;
}

/** The right-click menus of the grid, the three edit dialogs, and the preview → confirm → apply road. */
export function useRosterEdits({ client, school, roster, lookups, viewBy, shownTeacher, setRoster, onApplied }: RosterEditsProps): RosterEdits {
  const { t } = useI18n();
  const toast = useToast();
  const confirm = useConfirm();
  const [menu, setMenu] = useState<ContextMenuModel | null>(null);
  const swap = useClosable<SessionDialogState>();
  const move = useClosable<SessionDialogState>();
  const assign = useClosable<AssignDialogState>();
  const [activityId, setActivityId] = useState<string | null>(null);
  const busy = useRef(false);
  const schoolId = useRef(school?.id ?? null);
  useEffect(() => {
    schoolId.current = school?.id ?? null;
  }, [school?.id]);

  const version = roster.version;
  // The roster is drawn with the school of its version: an edit names only what that school and
  // the school now both hold.
  const rooms = useMemo(() => (school?.rooms ?? []).filter((room) => lookups.roomsById.has(room.id)), [school, lookups]);
  const activities = useMemo(
    () => (school?.complementaryActivities ?? []).filter((activity) => lookups.complementariesById.has(activity.id)),
    [school, lookups],
  );

  const requestEdit = useCallback(
    async (edit: RosterEditCommand) => {
      if (!school || busy.current) return;
      if (version === null || version === undefined) {
        toast.warn(t('results.editNeedsVersion'));
        return;
      }
      const startedFor = school.id;
      const run = async <T,>(step: () => Promise<T>): Promise<T> => {
        busy.current = true;
        try {
          return await step();
        } finally {
          busy.current = false;
        }
      };
      try {
        const warnings = await run(() => client.previewRosterEdit(startedFor, version, edit));
        if (warnings.length > 0) {
          const accepted = await confirm({
            title: t('results.warnTitle'),
            details: warnings.map((warning) => rosterEditWarningText(t, school, warning)),
            danger: true,
            confirmLabel: t('results.warnApplyAnyway'),
          });
          if (!accepted) return;
        }
        const outcome = await run(() => client.applyRosterEdit(startedFor, version, edit));
        if (schoolId.current !== startedFor) return;
        setRoster(outcome.solution);
        toast.success(t('results.editApplied'));
        onApplied();
      } catch (error) {
        toast.error(formatServiceError(error));
      }
    },
    [client, confirm, onApplied, school, setRoster, t, toast, version],
  );

  const openSession = (dialog: typeof swap, session: RosterSessionRef | null, slot: GridEntry['slot'], pick: SubjectPick | null) =>
    dialog.show({ slot: slotRef(slot), session, pick });

  const roomItems = (key: string, session: RosterSessionRef | null, slot: GridEntry['slot'], pick: SubjectPick | null): ContextMenuItem[] => [
    { key: `${key}-swap`, label: t('results.menuSwapRoom'), onSelect: () => openSession(swap, session, slot, pick) },
    { key: `${key}-move`, label: t('results.menuMoveRoom'), onSelect: () => openSession(move, session, slot, pick) },
  ];

  const cardMenu = (event: MouseEvent, entry: GridEntry) => {
    if (version === null || version === undefined) return;
    const names = rosterNames(lookups);
    const slot = slotRef(entry.slot);
    let items: ContextMenuItem[] = [];
    switch (entry.kind) {
      case 'regular':
        items = roomItems('regular', assignmentRef(entry.session), entry.slot, null);
        break;
      case 'elective-subject':
        items = roomItems('elective', electiveSubjectRef(entry.session.blockId, entry.subject.subjectId, slot), entry.slot, null);
        break;
      case 'elective-class':
        items = roomItems('block', null, entry.slot, {
          blockId: entry.session.blockId,
          subjectIds: entry.session.subjectSessions.map((s) => s.subjectId),
        });
        break;
      case 'on-call-teacher':
        items = [
          {
            key: 'unassign-on-call',
            label: t('results.menuUnassignOnCall'),
            onSelect: () => void requestEdit({ kind: 'unassignOnCall', slot, teacherId: entry.teacherId }),
          },
        ];
        break;
      case 'on-call-roster':
        items = entry.session.teacherIds.map((teacherId) => ({
          key: `unassign-${teacherId}`,
          label: t('results.menuUnassignOnCallFor', { name: names.teacher(teacherId) }),
          onSelect: () => void requestEdit({ kind: 'unassignOnCall', slot, teacherId }),
        }));
        break;
      case 'complementary':
        items = [
          {
            key: 'unassign-complementary',
            label: t('results.menuUnassignComplementary'),
            onSelect: () =>
              void requestEdit({ kind: 'unassignComplementary', slot, teacherId: entry.teacherId, activityId: entry.session.activityId }),
          },
        ];
        break;
    }
    if (items.length > 0) setMenu({ x: event.clientX, y: event.clientY, items });
  };

  const cellMenuOpens = version !== null && version !== undefined && viewBy === 'teacher' && shownTeacher !== '';
  const cellMenu = (event: MouseEvent, day: DayOfWeek, row: TimeRow) => {
    if (!cellMenuOpens) return;
    event.preventDefault();
    const slot = { dayOfWeek: day, start: row.start, end: row.end };
    const items: ContextMenuItem[] = [
      {
        key: 'assign-on-call',
        label: t('results.menuAssignOnCall'),
        onSelect: () => void requestEdit({ kind: 'assignOnCall', slot, teacherId: shownTeacher }),
      },
    ];
    if (!row.isBreak) {
      items.push({
        key: 'assign-complementary',
        label: t('results.menuAssignComplementary'),
        onSelect: () => {
          setActivityId(null);
          assign.show({ slot, teacherId: shownTeacher });
        },
      });
    }
    setMenu({ x: event.clientX, y: event.clientY, items });
  };

  const pickSubject = (dialog: typeof swap) => (subjectId: string) => {
    const state = dialog.value;
    if (!state?.pick) return;
    dialog.update({ slot: state.slot, session: electiveSubjectRef(state.pick.blockId, subjectId, state.slot), pick: null });
  };

  const closeMenu = useCallback(() => setMenu(null), []);

  const elements = (
    <>
      {menu && <ContextMenu menu={menu} onClose={closeMenu} />}
      <SwapDialog
        state={swap.value}
        open={swap.open}
        roster={roster}
        lookups={lookups}
        onPickSubject={pickSubject(swap)}
        onClose={swap.close}
        onChoose={(target) => {
          const source = swap.value?.session;
          swap.close();
          if (source) void requestEdit({ kind: 'swapRooms', a: source, b: target });
        }}
      />
      <MoveDialog
        state={move.value}
        open={move.open}
        roster={roster}
        lookups={lookups}
        rooms={rooms}
        onPickSubject={pickSubject(move)}
        onClose={move.close}
        onChoose={(roomId) => {
          const session = move.value?.session;
          move.close();
          if (session) void requestEdit({ kind: 'moveToRoom', session, roomId });
        }}
      />
      <AssignComplementaryDialog
        state={assign.value}
        open={assign.open}
        teacherName={rosterNames(lookups).teacher(assign.value?.teacherId)}
        activities={activities}
        activityId={activityId}
        onActivity={setActivityId}
        onClose={assign.close}
        onConfirm={() => {
          const state = assign.value;
          assign.close();
          if (state && activityId) void requestEdit({ kind: 'assignComplementary', slot: state.slot, teacherId: state.teacherId, activityId });
        }}
      />
    </>
  );

  return { cardMenu, cellMenu, cellMenuOpens, elements };
}
