import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { translate, type Translate } from '../src/i18n/language';
import type { ElasticSnapshot, OptimizerActivityEvent, RosterRepair } from '../src/ipc/types';
import {
  activityText,
  canApplyRepair,
  incompleteCause,
  latestRepairs,
  latestSnapshot,
  proofVerdict,
  repairKey,
  repairText,
} from '../src/solve/activityText';
import { formatDuration } from '../src/solve/formatDuration';
import { elasticSnapshot } from './fixtures';

const english: Translate = (key, params) => translate('en', key, params);

describe('formatDuration', () => {
  it.each([
    [59.999, 0, '59 s'],
    [60, 0, '1 min'],
    [65, 0, '1 min 5 s'],
    [3600, 0, '1 h'],
    [3720, 0, '1 h 2 min'],
    [86400 + 3600 + 1, 0, '1 d 1 h'],
    [2 * 86400, 0, '2 d'],
    [-3, 0, '0 s'],
    [12.345, 2, '12.35 s'],
    [12.345, 1, '12.3 s'],
    [65.5, 2, '1 min 5 s'],
  ])('%s s with %i decimals is %s', (seconds, decimals, text) => {
    expect(formatDuration(seconds, decimals)).toBe(text);
  });
});

const repairs: Record<string, RosterRepair> = {
  unblock: { kind: 'unblockTeacherSlot', teacher: 'Ana Ruiz', day: 1, start: '09:00', teacherId: 't1' },
  cap: { kind: 'raiseWeeklyCap', teacher: 'Ana Ruiz', extra: 2 },
  minimum: { kind: 'easeDailyMinimum', teacher: 'Ana Ruiz', day: 9, shortfall: 1 },
  drop: { kind: 'dropSessions', item: 'Maths 1A', count: 3, classGroupId: 'g1', subjectId: 's1', electiveBlockId: null },
  onCall: { kind: 'addOnCallCover', day: 4, start: '11:30', missing: 2 },
  activity: { kind: 'completeActivity', activity: 'Choir', missing: 1, activityId: null },
  rooms: { kind: 'addRooms', day: 0, start: '08:00', missing: 1 },
  capacity: { kind: 'addRoomCapacity', room: 'Lab', missing: 4, roomId: 'r1' },
  unpin: { kind: 'unpinSlot', label: 'Maths 1A', day: 2, start: '10:00', classGroupId: null, subjectId: null, electiveBlockId: 'b1' },
};

describe('repairs', () => {
  // The kinds the core writes, read from its table of their stored forms: one left out here reads
  // as its bare tag and is told from no other repair.
  it('knows every kind of repair the core writes', () => {
    const table = readFileSync(resolve(__dirname, '../../roster/src/repairs/roster_repair.cpp'), 'utf8');
    const kinds = [...table.matchAll(/\.record<\w+>\(\s*"(\w+)"/g)].map((match) => match[1]);
    expect(kinds.length).toBeGreaterThan(5);
    const english: Translate = (key, params) => translate('en', key, params);
    const unknown = kinds.filter((kind) => {
      const repair = { kind } as RosterRepair;
      return repairText(repair, english) === kind || repairKey(repair).startsWith('{');
    });
    expect(unknown).toEqual([]);
  });

  it.each([
    ['unblock', 'Unblock Ana Ruiz — Tuesday 09:00', true],
    ['cap', 'Allow Ana Ruiz 2 more weekly in-school slots', true],
    ['minimum', 'Waive the daily teaching minimum for Ana Ruiz on Monday (short by 1)', true],
    ['drop', 'Cannot fit 3 weekly sessions of Maths 1A — reduce its hours or widen its teacher\'s availability', true],
    ['onCall', 'On-call cover short by 2 — Friday 11:30', true],
    ['activity', 'Choir is missing 1 weekly hour', false],
    ['rooms', '1 more room needed — Monday 08:00', true],
    ['capacity', 'Lab is over-booked — 4 weekly sessions need another room like it', true],
    ['unpin', 'The pin on Maths 1A at Wednesday 10:00 cannot be honored — unpin it', true],
  ])('%s reads "%s" and can be applied: %s', (name, text, applicable) => {
    expect(repairText(repairs[name], english)).toBe(text);
    expect(canApplyRepair(repairs[name])).toBe(applicable);
  });

  it.each([
    [{ kind: 'unblockTeacherSlot', teacher: 'Ana', day: 0, start: '09:00', teacherId: null }, false],
    [{ kind: 'dropSessions', item: 'X', count: 1, classGroupId: 'g1', subjectId: null, electiveBlockId: null }, false],
    [{ kind: 'dropSessions', item: 'X', count: 1, classGroupId: null, subjectId: null, electiveBlockId: 'b1' }, true],
    [{ kind: 'addRoomCapacity', room: 'Lab', missing: 1, roomId: null }, false],
    [{ kind: 'somethingNew' }, false],
  ])('one-click apply needs the ids: %j → %s', (repair, applicable) => {
    expect(canApplyRepair(repair as RosterRepair)).toBe(applicable);
  });

  it('keys repairs by the ids they carry, so two teachers of one name stay apart', () => {
    const a = { kind: 'unblockTeacherSlot' as const, teacher: 'Ana Ruiz', day: 1, start: '09:00', teacherId: 't1' };
    const b = { ...a, teacherId: 't2' };
    expect(repairKey(a)).not.toBe(repairKey(b));
    expect(repairKey(a)).toBe(repairKey({ ...a, teacher: 'Renamed' }));
    expect(repairKey(a)).not.toBe(repairKey({ ...a, day: 2 }));
    expect(repairKey(a)).not.toBe(repairKey({ ...a, start: '10:00' }));
    const dropA = { kind: 'dropSessions' as const, item: 'Maths', count: 1, classGroupId: 'g1', subjectId: 's1', electiveBlockId: null };
    expect(repairKey(dropA)).not.toBe(repairKey({ ...dropA, classGroupId: 'g2' }));
    // Without ids the names are all there is.
    expect(repairKey(repairs.cap)).toBe(repairKey({ ...repairs.cap }));
    expect(repairKey(repairs.cap)).not.toBe(repairKey({ ...repairs.cap, teacher: 'Bea' } as RosterRepair));
  });
});

const snapshot = (placed: number, total: number): ElasticSnapshot =>
  elasticSnapshot({ sessionsPlaced: placed, sessionsTotal: total, teacherBlocksKept: 3, teacherBlocksTotal: 5 });
const keptEverything = elasticSnapshot({ sessionsPlaced: 2, sessionsTotal: 2 });
const suggested = (name: string): OptimizerActivityEvent => ({ kind: 'repairSuggested', elapsedSecs: 1, repair: repairs[name] });
const proof = (which: string): OptimizerActivityEvent => ({ kind: 'proofFound', elapsedSecs: 1, proof: which });

describe('activities', () => {
  it.each([
    [{ kind: 'planProposed', iteration: 3, elapsedSecs: 0 }, 'Weekly plan proposal #3'],
    [{ kind: 'conflictFound', iteration: 3, elapsedSecs: 0 }, 'Proposal #3 hits a conflict — isolating it…'],
    [{ kind: 'patternCut', iteration: 1, elapsedSecs: 0, pinCount: 7, days: [0, 4, 12], items: [] }, 'Conflict on Monday, Friday, Monday: 7 placements ruled out'],
    [{ kind: 'pinnedTimedOut', iteration: 2, elapsedSecs: 0 }, 'Proposal #2: no verdict within the time slice'],
    [{ kind: 'plansExhausted', iteration: 2, elapsedSecs: 0, proof: true }, 'No valid weekly plan exists — the timetable is impossible as configured'],
    [{ kind: 'plansExhausted', iteration: 2, elapsedSecs: 0, proof: false }, 'No remaining weekly plans to try'],
    [{ kind: 'rosterFound', iteration: 5, elapsedSecs: 0 }, 'Roster found on proposal #5'],
    [{ kind: 'solverFailed', elapsedSecs: 1.5, message: 'internal solver failure: clasp ended without a result' }, 'The solver failed: internal solver failure: clasp ended without a result'],
    [suggested('rooms'), '1 more room needed — Monday 08:00'],
    [proof('sessionMustDrop'), 'At least one weekly session cannot be placed at all, no matter what bends.'],
    [proof('somethingElse'), 'No schedule can satisfy every rule of this school — at least one has to bend.'],
    [snapshot(40, 42), 'Progress: 40/42 sessions placed, 2 blocks currently relaxed'],
  ])('%j reads "%s"', (activity, text) => {
    expect(activityText(activity as OptimizerActivityEvent, english)).toBe(text);
  });

  it.each([
    ['a repair, a snapshot, then two repairs: the two since the snapshot', [suggested('cap'), snapshot(1, 2), suggested('drop'), suggested('rooms')], ['drop', 'rooms']],
    ['a repair, then two snapshots: the empty batch the last one closed', [suggested('cap'), snapshot(1, 2), snapshot(1, 2)], []],
    ['a repair and a snapshot: the batch the snapshot closed', [suggested('cap'), suggested('onCall'), snapshot(1, 2)], ['cap', 'onCall']],
    ['two repairs without a snapshot: both', [suggested('cap'), suggested('drop')], ['cap', 'drop']],
    ['a repair, then a snapshot of a roster that bends nothing: none', [suggested('cap'), snapshot(1, 2), suggested('drop'), keptEverything], []],
    ['nothing', [], []],
  ])('latest repairs after %s', (_case, activities, expected) => {
    expect(latestRepairs(activities as OptimizerActivityEvent[])).toEqual(expected.map((name) => repairs[name]));
  });

  it.each([
    [[proof('ruleMustBend')], 'ruleMustBend'],
    [[proof('sessionMustDrop'), proof('ruleMustBend')], 'sessionMustDrop'],
    [[proof('ruleMustBend'), proof('sessionMustDrop')], 'sessionMustDrop'],
    [[proof('unknownProof')], 'ruleMustBend'],
    [[snapshot(1, 1)], null],
  ])('proof verdict of %j is %s', (activities, verdict) => {
    expect(proofVerdict(activities as OptimizerActivityEvent[])).toBe(verdict);
  });

  it.each([
    ['a proof that the school is impossible', [snapshot(40, 42), proof('sessionMustDrop')], 'impossible'],
    ['a proof with every session placed', [proof('ruleMustBend'), snapshot(42, 42)], 'rulesBent'],
    ['every session placed, a rule bent', [snapshot(40, 42), snapshot(42, 42), suggested('cap')], 'rulesBent'],
    ['sessions still missing at the end', [snapshot(42, 42), snapshot(40, 42)], 'timeCap'],
    ['no snapshot at all', [suggested('cap')], 'timeCap'],
  ])('an incomplete roster after %s: %s', (_case, activities, cause) => {
    expect(incompleteCause(activities as OptimizerActivityEvent[])).toBe(cause);
  });

  it('the latest snapshot is the last one sent', () => {
    expect(latestSnapshot([snapshot(1, 9), suggested('cap'), snapshot(2, 9), suggested('drop')])?.sessionsPlaced).toBe(2);
    expect(latestSnapshot([suggested('cap')])).toBeNull();
  });
});
