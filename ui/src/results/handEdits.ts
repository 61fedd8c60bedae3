import type { SchoolLookups } from '../helpers/useSchoolLookups';
import type { RosteringSlot, RosterSessionRef, RosterSolution, RoomView, SlotRef } from '../ipc/types';
import { naturalCompare } from '../search/naturalCompare';
import { clock, sameSlot } from './rosterGrid';
import { rosterNames } from './rosterNames';

export function slotRef(slot: { dayOfWeek: SlotRef['dayOfWeek']; start: string; end: string }): SlotRef {
  return { dayOfWeek: slot.dayOfWeek, start: slot.start, end: slot.end };
}

export function assignmentRef(session: { classGroupId: string; subjectId: string; slot: RosteringSlot }): RosterSessionRef {
  return { kind: 'assignment', classGroupId: session.classGroupId, subjectId: session.subjectId, slot: slotRef(session.slot) };
}

export function electiveSubjectRef(blockId: string, subjectId: string, slot: SlotRef): RosterSessionRef {
  return { kind: 'electiveSubject', blockId, subjectId, slot: slotRef(slot) };
}

export function sameSessionRef(a: RosterSessionRef, b: RosterSessionRef): boolean {
  if (a.kind !== b.kind || a.subjectId !== b.subjectId) return false;
  if (a.slot.dayOfWeek !== b.slot.dayOfWeek || clock(a.slot.start) !== clock(b.slot.start)) return false;
  if (a.kind === 'assignment' && b.kind === 'assignment') return a.classGroupId === b.classGroupId;
  if (a.kind === 'electiveSubject' && b.kind === 'electiveSubject') return a.blockId === b.blockId;
  return false;
}

export interface SwapCandidate {
  ref: RosterSessionRef;
  label: string;
}

/** Every other session taught at the slot, labelled "room - classes - subject", in natural order. */
export function swapCandidates(roster: RosterSolution, lookups: SchoolLookups, slot: SlotRef, source: RosterSessionRef | null): SwapCandidate[] {
  const candidates: SwapCandidate[] = [];
  const { room, group, subject, block: blockName } = rosterNames(lookups);
  const isSource = (ref: RosterSessionRef) => source !== null && sameSessionRef(ref, source);

  for (const session of roster.assignments) {
    if (!sameSlot(session.slot, slot)) continue;
    const ref = assignmentRef(session);
    if (isSource(ref)) continue;
    candidates.push({ ref, label: `${room(session.roomId)} - ${group(session.classGroupId)} - ${subject(session.subjectId)}` });
  }
  for (const session of roster.electiveSessions) {
    if (!sameSlot(session.slot, slot)) continue;
    const groups = session.participatingClassGroupIds.map(group).join(', ');
    const block = blockName(session.blockId);
    for (const subjectSession of session.subjectSessions) {
      const ref = electiveSubjectRef(session.blockId, subjectSession.subjectId, session.slot);
      if (isSource(ref)) continue;
      candidates.push({
        ref,
        label: `${room(subjectSession.roomId)} - ${groups} - ${subject(subjectSession.subjectId)} (${block})`,
      });
    }
  }
  return candidates.sort((a, b) => naturalCompare(a.label, b.label));
}

/** The rooms no placed session and no elective subject session uses at the slot, in natural order. */
export function freeRooms(roster: RosterSolution, rooms: readonly RoomView[], slot: SlotRef): RoomView[] {
  const used = new Set<string>();
  for (const session of roster.assignments) if (sameSlot(session.slot, slot)) used.add(session.roomId);
  for (const session of roster.electiveSessions) {
    if (!sameSlot(session.slot, slot)) continue;
    for (const subjectSession of session.subjectSessions) used.add(subjectSession.roomId);
  }
  return rooms.filter((room) => !used.has(room.id)).sort((a, b) => naturalCompare(a.name, b.name));
}
