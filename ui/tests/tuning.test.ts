import { describe, expect, it } from 'vitest';
import type { RosteringObjectives } from '../src/ipc/types';
import { activeGoals, withLevel, withMaxWeekly, withMinDaily, withRuleEnabled } from '../src/pages/tuning/objectiveRules';

const fresh: RosteringObjectives = {
  compactTeacherDays: { enabled: true },
  compactGroupDays: { enabled: true },
  balanceTeacherLoad: { enabled: true },
  minDailyTeachingSlots: { enabled: false, minimum: 2 },
  maxWeeklyInSchoolSlots: { enabled: false, maximum: 25, ignoreBreakGaps: false },
  solverBalance: { curriculum: 2, availabilityBlocks: 2, capsAndMinimums: 2, duties: 2, preferences: 2 },
};

describe('the tuning working copy', () => {
  it('counts the three goals, never the caps', () => {
    expect(activeGoals(fresh)).toEqual({ active: 3, total: 3 });
    expect(activeGoals(withRuleEnabled(fresh, 'compactGroupDays', false))).toEqual({ active: 2, total: 3 });
    expect(activeGoals(withRuleEnabled(withRuleEnabled(fresh, 'minDailyTeachingSlots', true), 'maxWeeklyInSchoolSlots', true))).toEqual({ active: 3, total: 3 });
  });

  it.each([
    ['a rule switch', withRuleEnabled(fresh, 'minDailyTeachingSlots', true), { ...fresh, minDailyTeachingSlots: { enabled: true, minimum: 2 } }],
    ['the daily minimum', withMinDaily(fresh, 5), { ...fresh, minDailyTeachingSlots: { enabled: false, minimum: 5 } }],
    ['the weekly maximum of a disabled cap', withMaxWeekly(fresh, { maximum: 30 }), { ...fresh, maxWeeklyInSchoolSlots: { enabled: false, maximum: 30, ignoreBreakGaps: false } }],
    ['the break gaps', withMaxWeekly(fresh, { ignoreBreakGaps: true }), { ...fresh, maxWeeklyInSchoolSlots: { enabled: false, maximum: 25, ignoreBreakGaps: true } }],
    ['a balance level', withLevel(fresh, 'duties', 4), { ...fresh, solverBalance: { ...fresh.solverBalance, duties: 4 } }],
  ])('changing %s changes exactly that value and keeps all six members', (_, changed, expected) => {
    expect(changed).toEqual(expected);
    expect(Object.keys(changed)).toHaveLength(6);
  });
});
