import type { MouseEvent } from 'react';
import { AssignmentCard, ComplementaryCard, ElectiveCard, OnCallCard, OnCallSummaryCard } from '../controls/Cards';
import type { TooltipBind } from '../controls/CursorTooltip';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { SchoolView } from '../ipc/types';
import { isElectivePinned, isSessionPinned, type GridEntry, type ViewBy } from './rosterGrid';
import { rosterNames, sortedNames } from './rosterNames';

export interface EntryCardProps {
  entry: GridEntry;
  viewBy: ViewBy;
  lookups: SchoolLookups;
  /** The current school, whose pins mark the cards. */
  school: SchoolView | null;
  bind: TooltipBind;
  onOpen: () => void;
  onMenu: (event: MouseEvent) => void;
}

export function EntryCard({ entry, viewBy, lookups, school, bind, onOpen, onMenu }: EntryCardProps) {
  const { t } = useI18n();
  const names = rosterNames(lookups);
  const card = (() => {
    switch (entry.kind) {
      case 'regular': {
        const s = entry.session;
        return (
          <AssignmentCard
            subjectName={names.subject(s.subjectId)}
            subjectColor={lookups.subjectsById.get(s.subjectId)?.color}
            teacherName={names.teacher(s.teacherId)}
            coTeacherName={s.coTeacherId ? names.teacher(s.coTeacherId) : null}
            className={names.group(s.classGroupId)}
            roomName={names.room(s.roomId)}
            showCard={viewBy !== 'class'}
            showTeacher={viewBy !== 'teacher'}
            showRoom={viewBy !== 'room'}
            pinned={isSessionPinned(school, s.classGroupId, s.subjectId, s.slot)}
            onOpen={onOpen}
          />
        );
      }
      case 'elective-class': {
        const options = entry.session.subjectSessions.length;
        return (
          <ElectiveCard
            title={names.block(entry.session.blockId)}
            hint={options === 1 ? t('results.optionsCountOne') : t('results.optionsCountMany', { count: options })}
            pinned={isElectivePinned(school, entry.session.blockId, entry.slot)}
            onOpen={onOpen}
          />
        );
      }
      case 'elective-subject': {
        const s = entry.subject;
        const teacher = s.coTeacherId ? `${names.teacher(s.teacherId)} + ${names.teacher(s.coTeacherId)}` : names.teacher(s.teacherId);
        return (
          <ElectiveCard
            title={names.block(entry.session.blockId)}
            subtitle={names.subject(s.subjectId)}
            subjectColor={lookups.subjectsById.get(s.subjectId)?.color}
            hint={viewBy === 'teacher' ? names.room(s.roomId) : teacher}
            pinned={isElectivePinned(school, entry.session.blockId, entry.slot)}
            onOpen={onOpen}
          />
        );
      }
      case 'on-call-teacher':
        return <OnCallCard teacherNames={[names.teacher(entry.teacherId)]} showTeachers={false} onOpen={onOpen} />;
      case 'on-call-roster':
        return <OnCallSummaryCard teacherNames={sortedNames(entry.session.teacherIds.map(names.teacher))} bind={bind} onOpen={onOpen} />;
      case 'complementary': {
        const activity = lookups.complementariesById.get(entry.session.activityId);
        const others = entry.session.teacherIds.filter((id) => id !== entry.teacherId).map(names.teacher);
        return (
          <ComplementaryCard
            name={activity?.name ?? '?'}
            code={activity?.code ?? '?'}
            color={activity?.color}
            teacherNames={others}
            showTeachers={entry.session.teacherIds.length > 1}
            onOpen={onOpen}
          />
        );
      }
    }
  })();
  return (
    <div
      className="grid-card"
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
        onMenu(event);
      }}
    >
      {card}
    </div>
  );
}
