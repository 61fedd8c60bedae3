import type { TextKey, Translate } from '../i18n/language';
import type { RosterSolution, SchoolView } from '../ipc/types';
import { foldSearch } from './foldSearch';

export type PaletteIconName = 'page' | 'spark' | 'calendar' | 'subject' | 'teacher' | 'class' | 'room';

export interface PaletteEntry {
  id: string;
  section: TextKey;
  label: string;
  hint: string | null;
  icon: PaletteIconName;
  path: string;
}

export const PALETTE_SECTIONS: readonly TextKey[] = [
  'palette.actions',
  'palette.pages',
  'nav.subjects',
  'nav.teachers',
  'nav.classes',
  'nav.rooms',
];

export const PALETTE_GROUP_LIMIT = 6;

const PAGE_ENTRIES: readonly [string, TextKey][] = [
  ['/overview', 'nav.overview'],
  ['/bell-schedule', 'nav.bellSchedule'],
  ['/departments', 'nav.departments'],
  ['/subjects', 'nav.subjects'],
  ['/classes', 'nav.classes'],
  ['/teachers', 'nav.teachers'],
  ['/assignments', 'nav.assignments'],
  ['/simultaneous', 'nav.simultaneous'],
  ['/rooms', 'nav.rooms'],
  ['/optimizer', 'nav.optimizer'],
  ['/results', 'nav.results'],
  ['/settings', 'nav.settings'],
];

function joinHint(parts: (string | null | undefined)[]): string | null {
  const present = parts.filter((part): part is string => Boolean(part));
  return present.length > 0 ? present.join(' · ') : null;
}

export function paletteEntries(school: SchoolView | null, roster: RosterSolution | null, t: Translate): PaletteEntry[] {
  const entries: PaletteEntry[] = [
    {
      id: 'action:run-optimizer',
      section: 'palette.actions',
      label: t('nav.optimizer'),
      hint: t('palette.runOptimizerHint'),
      icon: 'spark',
      path: '/optimizer',
    },
  ];
  if (roster) {
    entries.push({
      id: 'action:open-results',
      section: 'palette.actions',
      label: t('palette.openResults'),
      hint: null,
      icon: 'calendar',
      path: '/results',
    });
  }
  for (const [path, key] of PAGE_ENTRIES) {
    entries.push({ id: `page:${path}`, section: 'palette.pages', label: t(key), hint: null, icon: 'page', path });
  }
  if (!school) return entries;
  const departmentName = (id: string | null) => school.departments.find((d) => d.id === id)?.name;
  for (const subject of school.subjects) {
    entries.push({
      id: `subject:${subject.id}`,
      section: 'nav.subjects',
      label: subject.name,
      hint: joinHint([subject.code, departmentName(subject.departmentId)]),
      icon: 'subject',
      path: '/subjects',
    });
  }
  for (const teacher of school.teachers) {
    entries.push({
      id: `teacher:${teacher.id}`,
      section: 'nav.teachers',
      label: teacher.fullName,
      hint: joinHint([teacher.idCard, departmentName(teacher.departmentId)]),
      icon: 'teacher',
      path: '/teachers',
    });
  }
  for (const group of school.classGroups) {
    entries.push({
      id: `class:${group.id}`,
      section: 'nav.classes',
      label: group.name,
      hint: t('common.studentsCount', { count: group.numberOfStudents }),
      icon: 'class',
      path: '/classes',
    });
  }
  for (const room of school.rooms) {
    entries.push({
      id: `room:${room.id}`,
      section: 'nav.rooms',
      label: room.name,
      hint: t('common.capacityAbbr', { count: room.capacity }),
      icon: 'room',
      path: '/rooms',
    });
  }
  return entries;
}

export interface PaletteGroup {
  section: TextKey;
  entries: PaletteEntry[];
}

/** The matching entries, at most six per section, in the fixed section order. */
export function groupPaletteEntries(entries: readonly PaletteEntry[], query: string, t: Translate): PaletteGroup[] {
  const folded = foldSearch(query);
  const bySection = new Map<TextKey, PaletteEntry[]>();
  for (const entry of entries) {
    if (folded && !foldSearch(`${entry.label} ${entry.hint ?? ''} ${t(entry.section)}`).includes(folded)) continue;
    const group = bySection.get(entry.section) ?? [];
    if (group.length < PALETTE_GROUP_LIMIT) group.push(entry);
    bySection.set(entry.section, group);
  }
  return PALETTE_SECTIONS.flatMap((section) => {
    const group = bySection.get(section);
    return group && group.length > 0 ? [{ section, entries: group }] : [];
  });
}
