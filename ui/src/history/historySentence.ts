import { choosePluralForms, hasTextKey, type TextKey, type Translate } from '../i18n/language';
import type { HistoryEntityRef, HistoryEntry, HistoryValue } from '../ipc/types';

/** A piece of a sentence: plain text, or a name shown in bold. */
export type Piece = string | { strong: string };

export interface Sentence {
  pieces: Piece[];
  /** The before → after chip follows the sentence. */
  chip: boolean;
  /** A "×N" badge follows the sentence. */
  badge: number | null;
}

type Value = Piece | Piece[];

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/** The template with its placeholders replaced by pieces; a placeholder without a value stays as written. */
export function fillTemplate(text: string, values: Record<string, Value | undefined>): Piece[] {
  const template = choosePluralForms(text, (name) => {
    const value = values[name];
    if (value === undefined || Array.isArray(value)) return undefined;
    return Number(typeof value === 'string' ? value : value.strong);
  });
  const pieces: Piece[] = [];
  let at = 0;
  for (const match of template.matchAll(placeholder)) {
    const value = values[match[1]];
    if (value === undefined) continue;
    if (match.index > at) pieces.push(template.slice(at, match.index));
    if (Array.isArray(value)) pieces.push(...value);
    else pieces.push(value);
    at = match.index + match[0].length;
  }
  if (at < template.length) pieces.push(template.slice(at));
  return pieces;
}

export function plainText(value: HistoryValue | undefined): string {
  return value && (value.kind === 'text' || value.kind === 'label') ? value.value : '';
}

export function numberText(value: HistoryValue | undefined): string {
  return value && value.kind === 'number' ? String(value.value) : '';
}

const strong = (text: string): Piece => ({ strong: text });

function keyOr(t: Translate, key: string, fallback: string): string {
  return hasTextKey(key) ? t(key) : fallback;
}

const WEEKDAY_LABEL = /^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)(?= )/;

/** The core writes a time slot's label with the English day name ("Monday 08:00–08:55"); the page shows its own. */
export function shownLabel(t: Translate, ref: HistoryEntityRef): string {
  if (ref.entityType !== 'timeSlot') return ref.label;
  return ref.label.replace(WEEKDAY_LABEL, (day) => t(`day.${day}` as TextKey));
}

export function describeHistoryEntry(entry: HistoryEntry, t: Translate): Sentence {
  const related = (entry.related ?? []).map((ref) => ({ ...ref, label: shownLabel(t, ref) }));
  const entityLabel = shownLabel(t, entry.entity);
  const label: Piece = entityLabel ? strong(entityLabel) : '';
  const person = entry.entity.entityType === 'teacher';
  const isClassGroup = entry.entity.entityType === 'classGroup';
  const count = String(Math.trunc(entry.count ?? 0));
  const firstRelated: Piece = related.length > 0 ? strong(related[0].label) : '';
  const entityWord = keyOr(t, `history.artDef.${entry.entity.entityType}`, entry.entity.entityType);
  const fieldWord = entry.field !== undefined ? keyOr(t, `history.of.${entry.field}`, entry.field) : '';
  const rest: Piece[] =
    related.length >= 2
      ? [strong(related[1].label), ` ${t('history.sep.in')} `, strong(related[0].label)]
      : related.length === 1
        ? [strong(related[0].label)]
        : [];
  const joined = (labels: { label: string }[]): Piece[] =>
    labels.flatMap((r, i) => (i === 0 ? [strong(r.label)] : [', ', strong(r.label)]));

  const say = (key: TextKey, values: Record<string, Value>, extra: Partial<Sentence> = {}): Sentence => ({
    pieces: fillTemplate(t(key), values),
    chip: extra.chip ?? false,
    badge: extra.badge ?? null,
  });

  switch (entry.kind) {
    case 'created':
      return person ? say('history.say.createdPerson', { label }) : say('history.say.created', { entity: entityWord, label });
    case 'removed':
      // The teachers of every lesson, which the core names "assignments" without a label: a plural
      // that the languages' "removed" sentence does not agree with.
      if (entry.entity.entityType === 'assignments') return say('history.say.assignmentsRemoved', {});
      return person ? say('history.say.removedPerson', { label }) : say('history.say.removed', { entity: entityWord, label });
    case 'renamed':
      return say('history.say.renamed', { from: strong(plainText(entry.before)), to: strong(plainText(entry.after)) });
    case 'reordered':
      return say('history.say.reordered', { count });
    case 'restored':
      return say('history.say.restored', { version: strong(`#${numberText(entry.after)}`) });
    case 'assigned':
      return say('history.say.assigned', { label, rest });
    case 'unassigned':
      return person
        ? say('history.say.unassignedPerson', { label, rest })
        : say('history.say.unassigned', { label, rest: firstRelated });
    case 'pinned':
    case 'unpinned': {
      const pinned = entry.kind === 'pinned';
      if (entry.entity.entityType === 'electiveBlock') {
        return say(pinned ? 'history.say.pinnedElective' : 'history.say.unpinnedElective', { label, slots: joined(related) });
      }
      return say(pinned ? 'history.say.pinned' : 'history.say.unpinned', { label, subject: firstRelated, slots: joined(related.slice(1)) });
    }
    case 'valueSet':
      return describeValueSet(entry, { label, isClassGroup, firstRelated, fieldWord, say });
    case 'bulk':
      return describeBulk(entry, { label, isClassGroup, count, fieldWord, say });
    default:
      return say('history.say.other', {});
  }
}

type Say = (key: TextKey, values: Record<string, Value>, extra?: Partial<Sentence>) => Sentence;

function levelOf(value: HistoryValue | undefined): string | null {
  return value && value.kind === 'level' ? value.value : null;
}

function describeValueSet(
  entry: HistoryEntry,
  { label, isClassGroup, firstRelated, fieldWord, say }: { label: Piece; isClassGroup: boolean; firstRelated: Piece; fieldWord: string; say: Say },
): Sentence {
  const hasRelated = (entry.related ?? []).length > 0;
  if (entry.field === undefined) {
    const level = levelOf(entry.after) ?? 'none';
    const slot = firstRelated;
    if (isClassGroup) return say(level === 'none' ? 'history.say.unblockSlot' : 'history.say.blockSlot', { slot, label });
    const key: TextKey =
      level === 'soft'
        ? 'history.say.avoidSoft'
        : level === 'strong'
          ? 'history.say.avoidStrong'
          : level === 'blocked'
            ? 'history.say.avoidBlocked'
            : 'history.say.avoidNone';
    return say(key, { slot, label });
  }
  if (entry.field === 'weeklySlots' && hasRelated) {
    return say('history.say.weeklySlots', { value: { strong: numberText(entry.after) }, subject: firstRelated, label });
  }
  if (entry.field === 'onCall' && hasRelated) return say('history.say.onCall', { label, turn: firstRelated }, { chip: true });
  if (entry.field === 'blockPattern' && hasRelated) return say('history.say.shape', { subject: firstRelated, label }, { chip: true });
  if (entry.field === 'allowBreak') {
    const on = entry.after?.kind === 'text' && entry.after.value === 'true';
    return say(on ? 'history.say.allowBreakOn' : 'history.say.allowBreakOff', { label });
  }
  if (entry.after?.kind === 'text' && entry.after.value === '—') return say('history.say.cleared', { of: fieldWord, label });
  return say('history.say.valueSet', { of: fieldWord, label }, { chip: entry.before !== undefined || entry.after !== undefined });
}

function describeBulk(
  entry: HistoryEntry,
  { label, isClassGroup, count, fieldWord, say }: { label: Piece; isClassGroup: boolean; count: string; fieldWord: string; say: Say },
): Sentence {
  if (entry.field === 'rosterPins') return entry.count === 1 ? say('history.say.pinCleared', {}) : say('history.say.pinsCleared', { count });
  const level = levelOf(entry.after);
  if (entry.field === undefined && level !== null) {
    if (isClassGroup) return say(level === 'none' ? 'history.say.unblockBulk' : 'history.say.blockBulk', { count, label });
    const key: TextKey =
      level === 'soft'
        ? 'history.say.avoidBulkSoft'
        : level === 'strong'
          ? 'history.say.avoidBulkStrong'
          : level === 'blocked'
            ? 'history.say.avoidBulkBlocked'
            : 'history.say.avoidBulkNone';
    return say(key, { count, label });
  }
  if (entry.entity.entityType === 'timeSlot' && !entry.entity.label) {
    return say(entry.field === 'turn' ? 'history.say.bulkTimeSlotsTurn' : 'history.say.bulkTimeSlotsAdded', { count });
  }
  if (isClassGroup && entry.field === undefined) return say('history.say.bulkAssignmentsCopied', { label, count });
  return say('history.say.valueSet', { of: fieldWord, label }, { badge: Math.trunc(entry.count ?? 0) });
}
