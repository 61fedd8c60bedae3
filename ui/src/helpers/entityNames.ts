import type { SchoolView } from '../ipc/types';

const ENTITY_ID = /\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\b/gi;

/** The text with every id of an entity of the school replaced by that entity's name; other ids stay. */
export function withEntityNames(text: string, school: SchoolView): string {
  const names = new Map<string, string>();
  const named = [
    school.classGroups,
    school.subjects,
    school.electives,
    school.rooms,
    school.departments,
    school.turns,
    school.simultaneousGroups,
    school.followsGroups,
    school.complementaryActivities,
  ];
  for (const list of named) for (const entity of list) names.set(entity.id.toLowerCase(), entity.name);
  for (const teacher of school.teachers) names.set(teacher.id.toLowerCase(), teacher.fullName);
  return text.replace(ENTITY_ID, (id) => names.get(id.toLowerCase()) ?? id);
}
