import type { ReactNode } from 'react';
import { Modal } from '../feedback/Modal';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { RosteringSlot } from '../ipc/types';
import { clock, type GridEntry } from './rosterGrid';
import { rosterNames, sortedNames } from './rosterNames';

export const DIALOG_EXIT_MS = 170;

export function SlotLine({ slot }: { slot: RosteringSlot }) {
  const { t } = useI18n();
  return (
    <div className="detail-slot muted">
      {`${t(`day.${slot.dayOfWeek}`)} · ${clock(slot.start)}–${clock(slot.end)}`}
    </div>
  );
}

function Chips({ names }: { names: string[] }) {
  return (
    <div className="detail-chips">
      {sortedNames(names).map((name, i) => (
        <span key={`${name}-${i}`} className="detail-chip">
          {name}
        </span>
      ))}
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="detail-section">
      <h3 className="eyebrow">{title}</h3>
      {children}
    </section>
  );
}

function DetailBody({ entry, lookups }: { entry: GridEntry; lookups: SchoolLookups }) {
  const { t } = useI18n();
  const names = rosterNames(lookups);
  switch (entry.kind) {
    case 'regular': {
      const s = entry.session;
      const group = lookups.classesById.get(s.classGroupId);
      const room = lookups.roomsById.get(s.roomId);
      return (
        <dl className="detail-list">
          <dt>{t('common.class')}</dt>
          <dd>{group ? `${group.name} · ${t('common.studentsCount', { count: group.numberOfStudents })}` : '?'}</dd>
          <dt>{t('common.teacher')}</dt>
          <dd>{names.teacher(s.teacherId)}</dd>
          {s.coTeacherId && (
            <>
              <dt>{t('common.coTeacher')}</dt>
              <dd>{names.teacher(s.coTeacherId)}</dd>
            </>
          )}
          <dt>{t('common.room')}</dt>
          <dd>{room ? `${room.name} · ${t('common.capacityAbbr', { count: room.capacity })}` : '?'}</dd>
        </dl>
      );
    }
    case 'on-call-teacher':
    case 'on-call-roster':
      return (
        <Section title={t('results.teachersReserved')}>
          <Chips names={entry.session.teacherIds.map(names.teacher)} />
        </Section>
      );
    case 'complementary':
      return (
        <Section title={t('results.participatingTeachers')}>
          <Chips names={entry.session.teacherIds.map(names.teacher)} />
        </Section>
      );
    case 'elective-class':
    case 'elective-subject':
      return (
        <>
          <Section title={t('results.participatingClasses')}>
            <Chips names={entry.session.participatingClassGroupIds.map(names.group)} />
          </Section>
          <Section title={t('electives.subjectsInBlock')}>
            <table className="detail-table">
              <thead>
                <tr>
                  <th>{t('common.subject')}</th>
                  <th>{t('common.teacher')}</th>
                  <th>{t('common.room')}</th>
                </tr>
              </thead>
              <tbody>
                {entry.session.subjectSessions.map((s, i) => (
                  <tr key={`${s.subjectId}-${i}`}>
                    <td>{names.subject(s.subjectId)}</td>
                    <td>{s.coTeacherId ? `${names.teacher(s.teacherId)} + ${names.teacher(s.coTeacherId)}` : names.teacher(s.teacherId)}</td>
                    <td>{names.room(s.roomId)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </Section>
        </>
      );
  }
}

function heading(entry: GridEntry, lookups: SchoolLookups, t: ReturnType<typeof useI18n>['t']): { eyebrow: string; title: string } {
  switch (entry.kind) {
    case 'regular':
      return { eyebrow: t('results.session'), title: lookups.subjectsById.get(entry.session.subjectId)?.name ?? t('results.unknownSubject') };
    case 'on-call-teacher':
    case 'on-call-roster': {
      const count = entry.session.teacherIds.length;
      return {
        eyebrow: t('results.onCallDuty'),
        title: count === 1 ? t('results.teachersOnCallOne') : t('results.teachersOnCallMany', { count }),
      };
    }
    case 'complementary':
      return { eyebrow: t('results.complementaryLabel'), title: rosterNames(lookups).activity(entry.session.activityId) };
    case 'elective-class':
    case 'elective-subject':
      return { eyebrow: t('results.electiveBlock'), title: rosterNames(lookups).block(entry.session.blockId) };
  }
}

export function DialogHead({ eyebrow, title, slot, onClose }: { eyebrow?: string; title: string; slot?: RosteringSlot; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <header className="detail-head">
      <div className="detail-head-text">
        {eyebrow && <div className="eyebrow">{eyebrow}</div>}
        <h2 className="detail-title">{title}</h2>
        {slot && <SlotLine slot={slot} />}
      </div>
      <button type="button" className="icon" aria-label={t('common.closeAria')} onClick={onClose}>
        ×
      </button>
    </header>
  );
}

export function EntryDetail({ entry, open, lookups, onClose }: { entry: GridEntry | null; open: boolean; lookups: SchoolLookups; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <Modal open={open && entry !== null} onClose={onClose} className="detail-dialog roster-entry-dialog" exitMs={DIALOG_EXIT_MS}>
      {entry && (
        <>
          <DialogHead {...heading(entry, lookups, t)} slot={entry.slot} onClose={onClose} />
          <div className="detail-body">
            <DetailBody entry={entry} lookups={lookups} />
          </div>
        </>
      )}
    </Modal>
  );
}
