import type { TextKey } from '../../i18n/language';
import type { RosteringObjectives } from '../../ipc/types';

export type RuleKey = 'compactTeacherDays' | 'compactGroupDays' | 'balanceTeacherLoad' | 'minDailyTeachingSlots' | 'maxWeeklyInSchoolSlots';
export type BalanceKey = keyof RosteringObjectives['solverBalance'];

export const objectiveRules: readonly { key: RuleKey; titleKey: TextKey; ruleKey: TextKey; counted: boolean }[] = [
  { key: 'compactTeacherDays', titleKey: 'tuning.compactTitle', ruleKey: 'tuning.compactRule', counted: true },
  { key: 'compactGroupDays', titleKey: 'tuning.compactGroupsTitle', ruleKey: 'tuning.compactGroupsRule', counted: true },
  { key: 'balanceTeacherLoad', titleKey: 'tuning.loadTitle', ruleKey: 'tuning.loadRule', counted: true },
  { key: 'minDailyTeachingSlots', titleKey: 'tuning.minDailyTitle', ruleKey: 'tuning.minDailyRule', counted: false },
  { key: 'maxWeeklyInSchoolSlots', titleKey: 'tuning.maxWeeklyTitle', ruleKey: 'tuning.maxWeeklyRule', counted: false },
];

export const balanceFamilies: readonly { key: BalanceKey; titleKey: TextKey; descKey: TextKey }[] = [
  { key: 'curriculum', titleKey: 'tuning.balanceCurriculumTitle', descKey: 'tuning.balanceCurriculumDesc' },
  { key: 'availabilityBlocks', titleKey: 'tuning.balanceBlocksTitle', descKey: 'tuning.balanceBlocksDesc' },
  { key: 'capsAndMinimums', titleKey: 'tuning.balanceCapsTitle', descKey: 'tuning.balanceCapsDesc' },
  { key: 'duties', titleKey: 'tuning.balanceDutiesTitle', descKey: 'tuning.balanceDutiesDesc' },
  { key: 'preferences', titleKey: 'tuning.balancePreferencesTitle', descKey: 'tuning.balancePreferencesDesc' },
];

export const MIN_DAILY_RANGE = { min: 1, max: 8 } as const;
export const MAX_WEEKLY_MIN = 1;
export const LEVEL_RANGE = { min: 0, max: 4 } as const;

export const levelKey = (level: number) => `tuning.balanceLevel${level}` as TextKey;

export function activeGoals(objectives: RosteringObjectives): { active: number; total: number } {
  const counted = objectiveRules.filter((rule) => rule.counted);
  return { active: counted.filter((rule) => objectives[rule.key].enabled).length, total: counted.length };
}

export const withRuleEnabled = (objectives: RosteringObjectives, key: RuleKey, enabled: boolean): RosteringObjectives => ({
  ...objectives,
  [key]: { ...objectives[key], enabled },
});

export const withMinDaily = (objectives: RosteringObjectives, minimum: number): RosteringObjectives => ({
  ...objectives,
  minDailyTeachingSlots: { ...objectives.minDailyTeachingSlots, minimum },
});

export const withMaxWeekly = (objectives: RosteringObjectives, change: Partial<Pick<RosteringObjectives['maxWeeklyInSchoolSlots'], 'maximum' | 'ignoreBreakGaps'>>): RosteringObjectives => ({
  ...objectives,
  maxWeeklyInSchoolSlots: { ...objectives.maxWeeklyInSchoolSlots, ...change },
});

export const withLevel = (objectives: RosteringObjectives, key: BalanceKey, level: number): RosteringObjectives => ({
  ...objectives,
  solverBalance: { ...objectives.solverBalance, [key]: level },
});
