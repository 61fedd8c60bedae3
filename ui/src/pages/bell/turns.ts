import type { CSSProperties } from 'react';
import type { SchoolView, TimeSlotView } from '../../ipc/types';

export const TURN_COLORS = ['#2f4ea8', '#b5762a', '#3f7d55', '#8a3f7d', '#a83f3f', '#3f7d8a', '#6a5acd', '#8a7d2a'] as const;

export function turnColor(index: number): string {
  const n = TURN_COLORS.length;
  return TURN_COLORS[((index % n) + n) % n];
}

export interface TurnFigures {
  required: Map<string, number>;
  assigned: Map<string, number>;
  /** Per teacher and turn ("teacher|turn"), the open slots when the duties exceed them. */
  conflicts: Map<string, number>;
  conflictTurns: Set<string>;
}

export function turnFigures(school: SchoolView): TurnFigures {
  const required = new Map<string, number>();
  const assigned = new Map<string, number>();
  const slotsOfTurn = new Map<string, string[]>();
  for (const turn of school.turns) {
    required.set(turn.id, 0);
    assigned.set(turn.id, 0);
    slotsOfTurn.set(turn.id, []);
  }
  for (const slot of school.bellSchedule) {
    if (slot.turnId === null) continue;
    slotsOfTurn.get(slot.turnId)?.push(slot.id);
    if (slot.onCallTeachersRequired > 0 && required.has(slot.turnId)) {
      required.set(slot.turnId, required.get(slot.turnId)! + slot.onCallTeachersRequired);
    }
  }
  const blockedByTeacher = new Map<string, Set<string>>();
  for (const avoidance of school.teacherSlotAvoidances) {
    if (avoidance.level !== 'Blocked') continue;
    const set = blockedByTeacher.get(avoidance.teacherId) ?? new Set<string>();
    set.add(avoidance.timeSlotId);
    blockedByTeacher.set(avoidance.teacherId, set);
  }
  const conflicts = new Map<string, number>();
  const conflictTurns = new Set<string>();
  for (const teacher of school.teachers) {
    for (const turn of school.turns) {
      const duties = teacher.onCallByTurn[turn.id] ?? 0;
      assigned.set(turn.id, assigned.get(turn.id)! + duties);
      const blocked = blockedByTeacher.get(teacher.id);
      const open = slotsOfTurn.get(turn.id)!.filter((id) => !blocked?.has(id)).length;
      if (duties > open) {
        conflicts.set(`${teacher.id}|${turn.id}`, open);
        conflictTurns.add(turn.id);
      }
    }
  }
  return { required, assigned, conflicts, conflictTurns };
}

/** How many of the listed slots require on-call, which painting "No turn" resets. */
export function onCallSlotsAmong(slots: readonly TimeSlotView[], ids: readonly string[]): number {
  const wanted = new Set(ids);
  return slots.filter((slot) => wanted.has(slot.id) && slot.onCallTeachersRequired > 0).length;
}

/** The turn order with one turn swapped with its neighbour; null when there is none. */
export function movedTurnOrder(ids: readonly string[], index: number, direction: -1 | 1): string[] | null {
  const other = index + direction;
  if (index < 0 || index >= ids.length || other < 0 || other >= ids.length) return null;
  const next = [...ids];
  [next[index], next[other]] = [next[other], next[index]];
  return next;
}

/**
 * The brush to paint with: a chosen turn while it exists, "No turn" (null) when chosen;
 * nothing chosen yet (undefined) or a removed turn gives the first turn, none without turns.
 */
export function validBrush(brush: string | null | undefined, turnIds: readonly string[]): string | null {
  if (brush === null || (brush !== undefined && turnIds.includes(brush))) return brush;
  return turnIds[0] ?? null;
}

/** The teachers holding duties in a turn and the sum of those duties. */
export function turnDuties(school: SchoolView, turnId: string): { teachers: number; duties: number } {
  let teachers = 0;
  let duties = 0;
  for (const teacher of school.teachers) {
    const count = teacher.onCallByTurn[turnId] ?? 0;
    if (count > 0) {
      teachers += 1;
      duties += count;
    }
  }
  return { teachers, duties };
}

/** The style that gives a turn's swatch (and what it marks) the turn's colour. */
export const turnSwatch = (color: string) => ({ '--turn-color': color }) as CSSProperties;
