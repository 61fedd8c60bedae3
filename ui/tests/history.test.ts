import { describe, expect, it } from 'vitest';
import { feedRows, foldRuns, FIRST_HISTORY_PAGE, pageAfterReply } from '../src/history/historyFeed';
import { describeHistoryEntry, fillTemplate, type Piece } from '../src/history/historySentence';
import { dayHeading, historyClock, normalizeHistoryTime, parseHistoryTime } from '../src/history/historyTime';
import { translate } from '../src/i18n/language';
import type { HistoryEntry } from '../src/ipc/types';

const t = (key: Parameters<typeof translate>[1], params?: Parameters<typeof translate>[2]) => translate('en', key, params);

function entry(version: number, parts: Partial<HistoryEntry> = {}): HistoryEntry {
  return {
    version,
    eventId: `e${version}`,
    at: '2025-03-14 09:26:53.5 +00:00:00',
    actor: 'local',
    kind: 'other',
    entity: { entityType: 'school', label: '' },
    type: 'schoolRenamed',
    detail: {},
    ...parts,
  };
}

/** The sentence with names in bold written as *name*. */
function read(pieces: Piece[]): string {
  return pieces.map((p) => (typeof p === 'string' ? p : `*${p.strong}*`)).join('');
}

describe('history times', () => {
  it.each([
    ['2025-03-14 09:26:53.5 +00:00:00', '2025-03-14T09:26:53.500+00:00'],
    ['2025-03-14 09:26:53.123456789 +00:00:00', '2025-03-14T09:26:53.123+00:00'],
    ['  2025-03-14 09:26:53.0 -05:30:00 ', '2025-03-14T09:26:53.000-05:30'],
    ['2025-03-14T09:26:53Z', '2025-03-14T09:26:53Z'],
    ['2025-03-14T09:26:53.25Z', '2025-03-14T09:26:53.250Z'],
    ['2025-03-14T09:26:53.1+01:00', '2025-03-14T09:26:53.100+01:00'],
  ])('%j reads as %j', (at, normalized) => {
    expect(normalizeHistoryTime(at)).toBe(normalized);
  });

  it('reads the recorded form to the millisecond and leaves unreadable text as it is', () => {
    expect(parseHistoryTime('2025-03-14 09:26:53.5 +00:00:00')?.toISOString()).toBe('2025-03-14T09:26:53.500Z');
    expect(parseHistoryTime('2025-03-14 09:26:53.5 +02:00:00')?.toISOString()).toBe('2025-03-14T07:26:53.500Z');
    expect(parseHistoryTime('yesterday-ish')).toBeNull();
    expect(historyClock('yesterday-ish', 'en-GB')).toEqual({ time: 'yesterday-ish', full: 'yesterday-ish' });
  });

  const at = (d: Date) => d.toISOString().replace('T', ' ').replace('Z', ' +00:00:00');
  const now = new Date(2025, 2, 14, 0, 30);
  it.each([
    ['just after midnight', new Date(2025, 2, 14, 0, 1), 'Today'],
    ['the evening before', new Date(2025, 2, 13, 23, 59), 'Yesterday'],
    ['two days before', new Date(2025, 2, 12, 12, 0), 'Wednesday 12 March'],
  ])('a change made %s is headed %j', (_name, when, heading) => {
    expect(dayHeading(at(when), now, t, 'en-GB')).toBe(heading);
  });
});

describe('history feed', () => {
  const items = [
    ...Array.from({ length: 10 }, (_, i) => entry(20 - i, { type: 'subjectColorChanged', at: '2025-03-14 09:00:00.0 +00:00:00' })),
    entry(10, { type: 'roomAdded', at: '2025-03-13 09:00:00.0 +00:00:00' }),
    entry(9, { type: 'subjectColorChanged', at: '2025-03-13 08:00:00.0 +00:00:00' }),
    entry(8, { type: 'subjectColorChanged', at: 'garbled' }),
  ];

  it('folds runs of one type; another type between splits them', () => {
    expect(foldRuns(items).map((g) => g.map((e) => e.version))).toEqual([
      [20, 19, 18, 17, 16, 15, 14, 13, 12, 11],
      [10],
      [9, 8],
    ]);
  });

  it('heads each group whose newest change starts another day', () => {
    expect(feedRows(items).map((row) => (row.kind === 'day' ? `day ${row.at.slice(0, 10)}` : row.items.length))).toEqual([
      'day 2025-03-14',
      10,
      'day 2025-03-13',
      1,
      2,
    ]);
  });

  it.each([
    [25, false, undefined],
    [26, true, 76],
  ])('a reply of %i changes keeps 25 and marks an older page: %s', (length, hasOlder, cursor) => {
    const reply = Array.from({ length }, (_, i) => entry(100 - i));
    const { state, items: shown } = pageAfterReply(FIRST_HISTORY_PAGE, 0, reply);
    expect(shown).toHaveLength(Math.min(length, 25));
    expect(state.hasOlder).toBe(hasOlder);
    expect(state.cursors[1]).toBe(cursor);
  });

  it('keeps the cursors of the pages already seen when going back', () => {
    const first = pageAfterReply(FIRST_HISTORY_PAGE, 0, Array.from({ length: 26 }, (_, i) => entry(60 - i))).state;
    const second = pageAfterReply(first, 1, Array.from({ length: 26 }, (_, i) => entry(35 - i))).state;
    expect(second.cursors).toEqual([null, 36, 11]);
    expect(pageAfterReply(second, 0, Array.from({ length: 26 }, (_, i) => entry(60 - i))).state.cursors).toEqual([null, 36]);
  });
});

describe('history sentences', () => {
  const label = (value: string) => ({ kind: 'label' as const, value, entity_type: 'x' });
  const rel = (...labels: string[]) => labels.map((l) => ({ entityType: 'x', label: l }));
  it.each<[string, Partial<HistoryEntry>, string]>([
    ['a teacher added', { kind: 'created', entity: { entityType: 'teacher', label: 'Ana' } }, 'Added *Ana*'],
    ['a class added', { kind: 'created', entity: { entityType: 'classGroup', label: '1A' } }, 'Added the class *1A*'],
    ['an unknown entity type', { kind: 'removed', entity: { entityType: 'gizmo', label: 'G' } }, 'Removed gizmo *G*'],
    ['every teacher unassigned', { kind: 'removed', entity: { entityType: 'assignments', label: '' } }, 'Removed the assignments'],
    ['a rename', { kind: 'renamed', before: { kind: 'text', value: 'Old' }, after: { kind: 'text', value: 'New' } }, 'Renamed *Old* to *New*'],
    ['a restore', { kind: 'restored', after: { kind: 'number', value: 3 } }, 'Restored the school to version *#3*'],
    ['turns reordered', { kind: 'reordered', count: 4 }, 'Reordered 4 turns'],
    ['one turn reordered', { kind: 'reordered', count: 1 }, 'Reordered 1 turn'],
    ['an assignment', { kind: 'assigned', entity: { entityType: 'teacher', label: 'Ana' }, related: rel('1A', 'Maths') }, 'Assigned *Ana*: *Maths* in *1A*'],
    ['a person unassigned', { kind: 'unassigned', entity: { entityType: 'teacher', label: 'Ana' }, related: rel('1A') }, 'Removed *Ana* from *1A*'],
    ['a thing unassigned', { kind: 'unassigned', entity: { entityType: 'room', label: 'Lab' }, related: rel('Maths', 'x') }, 'Removed *Maths* from *Lab*'],
    ['a lesson pinned', { kind: 'pinned', entity: { entityType: 'classGroup', label: '1A' }, related: rel('Maths', 'Mon 08:00', 'Tue 09:00') }, 'Pinned *Maths* at *Mon 08:00*, *Tue 09:00* in *1A*'],
    ['a band unpinned', { kind: 'unpinned', entity: { entityType: 'electiveBlock', label: 'Lang' }, related: rel('Mon 08:00') }, 'Unpinned the band *Lang* from *Mon 08:00*'],
    ['a strong avoidance', { kind: 'valueSet', entity: { entityType: 'teacher', label: 'Ana' }, related: rel('Mon 08:00'), after: { kind: 'level', value: 'strong' } }, 'Set *Mon 08:00* to strongly avoid for *Ana*'],
    ['a class slot blocked', { kind: 'valueSet', entity: { entityType: 'classGroup', label: '1A' }, related: rel('Mon 08:00'), after: { kind: 'level', value: 'strong' } }, 'Blocked *Mon 08:00* in *1A*'],
    ['weekly slots', { kind: 'valueSet', field: 'weeklySlots', entity: { entityType: 'classGroup', label: '1A' }, related: rel('Maths'), after: { kind: 'number', value: 4 } }, 'Set *4* weekly slots of *Maths* in *1A*'],
    ['one weekly slot', { kind: 'valueSet', field: 'weeklySlots', entity: { entityType: 'classGroup', label: '1A' }, related: rel('Maths'), after: { kind: 'number', value: 1 } }, 'Set *1* weekly slot of *Maths* in *1A*'],
    ['a break allowed', { kind: 'valueSet', field: 'allowBreak', entity: { entityType: 'followsGroup', label: 'F' }, after: { kind: 'text', value: 'true' } }, 'Allowed a gap in *F*'],
    ['a value cleared', { kind: 'valueSet', field: 'department', entity: { entityType: 'subject', label: 'Maths' }, after: { kind: 'text', value: '—' } }, 'Cleared the department of *Maths*'],
    ['a colour changed', { kind: 'valueSet', field: 'color', entity: { entityType: 'subject', label: 'Maths' }, after: { kind: 'color', value: '#aabbcc' } }, 'Changed the colour of *Maths*'],
    ['pins cleared', { kind: 'bulk', field: 'rosterPins', count: 12 }, 'Removed all 12 roster pins'],
    ['the one pin cleared', { kind: 'bulk', field: 'rosterPins', count: 1 }, 'Removed the roster pin'],
    ['slots avoided in bulk', { kind: 'bulk', entity: { entityType: 'teacher', label: 'Ana' }, count: 3, after: { kind: 'level', value: 'soft' } }, 'Set 3 slots to avoid for *Ana*'],
    ['time slots added', { kind: 'bulk', entity: { entityType: 'timeSlot', label: '' }, count: 5 }, 'Added 5 time slots'],
    ['assignments copied', { kind: 'bulk', entity: { entityType: 'classGroup', label: '1A' }, count: 2 }, "Copied *1A*'s assignments to 2 classes"],
    ['another bulk change', { kind: 'bulk', field: 'subjects', entity: { entityType: 'room', label: 'Lab' }, count: 2 }, 'Changed the subjects of *Lab*'],
    ['an unknown kind', { kind: 'mystery' }, 'Updated the school'],
  ])('%s', (_name, parts, expected) => {
    expect(read(describeHistoryEntry(entry(1, parts), t).pieces)).toBe(expected);
  });

  it('says that the assignments were removed in the plural in Spanish and Valencian', () => {
    const cleared = entry(1, { kind: 'removed', entity: { entityType: 'assignments', label: '' } });
    const inLanguage = (language: 'es' | 'ca') => read(describeHistoryEntry(cleared, (key, params) => translate(language, key, params)).pieces);
    expect([inLanguage('es'), inLanguage('ca')]).toEqual(['Se han eliminado las asignaciones', "S'han eliminat les assignacions"]);
  });

  it('adds the change chip or the count badge where the sentence needs one', () => {
    const color = describeHistoryEntry(entry(1, { kind: 'valueSet', field: 'color', entity: { entityType: 'subject', label: 'M' }, after: label('x') }), t);
    expect([color.chip, color.badge]).toEqual([true, null]);
    const bulk = describeHistoryEntry(entry(1, { kind: 'bulk', field: 'subjects', entity: { entityType: 'room', label: 'Lab' }, count: 2 }), t);
    expect([bulk.chip, bulk.badge]).toEqual([false, 2]);
  });

  it.each<[Parameters<typeof translate>[0], string]>([
    ['es', '*Lunes 12:40–13:30* marcada como «evitar» para *Ana*'],
    ['ca', '*Dilluns 12:40–13:30* marcada com a «evitar» per a *Ana*'],
  ])('names the day of a time slot in %s', (language, expected) => {
    const inLanguage: typeof t = (key, params) => translate(language, key, params);
    const avoided = entry(1, {
      kind: 'valueSet',
      entity: { entityType: 'teacher', label: 'Ana' },
      related: [{ entityType: 'timeSlot', label: 'Monday 12:40–13:30' }],
      after: { kind: 'level', value: 'soft' },
    });
    expect(read(describeHistoryEntry(avoided, inLanguage).pieces)).toBe(expected);
    const slotAdded = entry(2, { kind: 'created', entity: { entityType: 'timeSlot', label: 'Friday 08:00–08:55' } });
    expect(read(describeHistoryEntry(slotAdded, inLanguage).pieces)).toContain(`*${translate(language, 'day.Friday')} 08:00–08:55*`);
  });

  it('leaves a placeholder without a value as written', () => {
    expect(read(fillTemplate('Set {slot} for {label}', { label: { strong: 'Ana' } }))).toBe('Set {slot} for *Ana*');
  });
});
