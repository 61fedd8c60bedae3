import type { TextKey, Translate } from '../i18n/language';
import type { ElasticSnapshot, OptimizerActivityEvent, RosterRepair } from '../ipc/types';

const DAY_KEYS: readonly TextKey[] = ['day.Monday', 'day.Tuesday', 'day.Wednesday', 'day.Thursday', 'day.Friday', 'day.Saturday', 'day.Sunday'];

/** A day index of the optimizer (0 for Monday); anything outside the week reads as Monday. */
export function dayName(t: Translate, index: unknown): string {
  const i = typeof index === 'number' && Number.isInteger(index) && index >= 0 && index < 7 ? index : 0;
  return t(DAY_KEYS[i]);
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

export function repairText(repair: RosterRepair, t: Translate): string {
  const r = repair as Record<string, unknown>;
  const day = () => dayName(t, r.day);
  switch (repair.kind) {
    case 'unblockTeacherSlot':
      return t('optimizer.repairUnblockTeacher', { teacher: text(r.teacher), day: day(), start: text(r.start) });
    case 'raiseWeeklyCap':
      return t('optimizer.repairRaiseCap', { teacher: text(r.teacher), extra: text(r.extra) });
    case 'easeDailyMinimum':
      return t('optimizer.repairEaseMinimum', { teacher: text(r.teacher), day: day(), count: text(r.shortfall) });
    case 'dropSessions':
      return t('optimizer.repairDropSessions', { item: text(r.item), count: text(r.count) });
    case 'addOnCallCover':
      return t('optimizer.repairOnCall', { day: day(), start: text(r.start), count: text(r.missing) });
    case 'completeActivity':
      return t('optimizer.repairActivity', { activity: text(r.activity), count: text(r.missing) });
    case 'addRooms':
      return t('optimizer.repairAddRooms', { day: day(), start: text(r.start), count: text(r.missing) });
    case 'addRoomCapacity':
      return t('optimizer.repairRoomCapacity', { room: text(r.room), count: text(r.missing) });
    case 'unpinSlot':
      return t('optimizer.repairUnpin', { label: text(r.label), day: day(), start: text(r.start) });
    default:
      // A kind of a newer core reads as its tag.
      return (repair as { kind: string }).kind;
  }
}

interface RepairIdentity {
  prefix: string;
  ids: readonly string[];
  names: readonly string[];
  place: readonly string[];
}

// The ids say which entity a repair is about; the display names stand in only when it carries none.
const REPAIR_IDENTITY: Record<RosterRepair['kind'], RepairIdentity> = {
  unblockTeacherSlot: { prefix: 'unblock', ids: ['teacherId'], names: ['teacher'], place: ['day', 'start'] },
  raiseWeeklyCap: { prefix: 'cap', ids: [], names: ['teacher'], place: [] },
  easeDailyMinimum: { prefix: 'min', ids: [], names: ['teacher'], place: ['day'] },
  dropSessions: { prefix: 'drop', ids: ['classGroupId', 'subjectId', 'electiveBlockId'], names: ['item'], place: [] },
  addOnCallCover: { prefix: 'oncall', ids: [], names: [], place: ['day', 'start'] },
  completeActivity: { prefix: 'activity', ids: ['activityId'], names: ['activity'], place: [] },
  addRooms: { prefix: 'rooms', ids: [], names: [], place: ['day', 'start'] },
  addRoomCapacity: { prefix: 'roomcap', ids: ['roomId'], names: ['room'], place: [] },
  unpinSlot: { prefix: 'unpin', ids: ['classGroupId', 'subjectId', 'electiveBlockId'], names: ['label'], place: ['day', 'start'] },
};

/** The identity of a repair: two repairs with one key are the same change. */
export function repairKey(repair: RosterRepair): string {
  const identity = REPAIR_IDENTITY[repair.kind];
  if (!identity) return JSON.stringify(repair);
  const r = repair as Record<string, unknown>;
  const hasId = identity.ids.some((field) => r[field] !== undefined && r[field] !== null);
  const who = hasId ? identity.ids.map((field) => `#${text(r[field])}`) : identity.names.map((field) => text(r[field]));
  return [identity.prefix, ...who, ...identity.place.map((field) => text(r[field]))].join('-');
}

const present = (value: unknown) => value !== undefined && value !== null && value !== '';

export function canApplyRepair(repair: RosterRepair): boolean {
  const r = repair as Record<string, unknown>;
  switch (repair.kind) {
    case 'unblockTeacherSlot':
      return present(r.teacherId);
    case 'raiseWeeklyCap':
    case 'easeDailyMinimum':
    case 'addOnCallCover':
    case 'addRooms':
      return true;
    case 'dropSessions':
    case 'unpinSlot':
      return (present(r.classGroupId) && present(r.subjectId)) || present(r.electiveBlockId);
    case 'completeActivity':
      return present(r.activityId);
    case 'addRoomCapacity':
      return present(r.roomId);
    default:
      return false;
  }
}

export function activityText(activity: OptimizerActivityEvent, t: Translate): string {
  switch (activity.kind) {
    case 'planProposed':
      return t('optimizer.activityPlanProposed', { iteration: activity.iteration });
    case 'conflictFound':
      return t('optimizer.activityConflictFound', { iteration: activity.iteration });
    case 'patternCut':
      return t('optimizer.activityPatternCut', {
        days: (activity.days ?? []).map((day) => dayName(t, day)).join(', '),
        count: activity.pinCount,
      });
    case 'pinnedTimedOut':
      return t('optimizer.activityPinnedTimedOut', { iteration: activity.iteration });
    case 'plansExhausted':
      return t(activity.proof ? 'optimizer.activityInfeasibleProof' : 'optimizer.activityInfeasibleExhausted');
    case 'rosterFound':
      return t('optimizer.activityRosterFound', { iteration: activity.iteration });
    case 'repairSuggested':
      return repairText(activity.repair, t);
    case 'proofFound':
      return t(proofKey(activity.proof));
    case 'solverFailed':
      return t('optimizer.activitySolverFailed', { message: activity.message });
    case 'elasticSnapshot':
      return t('optimizer.activitySnapshot', {
        placed: activity.sessionsPlaced,
        total: activity.sessionsTotal,
        relaxed: activity.teacherBlocksTotal - activity.teacherBlocksKept,
      });
    default:
      return String((activity as { kind: unknown }).kind);
  }
}

export type ProofVerdict = 'sessionMustDrop' | 'ruleMustBend';

function proofKey(proof: string): TextKey {
  return proof === 'sessionMustDrop' ? 'optimizer.proofSessionMustDrop' : 'optimizer.proofRuleMustBend';
}

export function proofVerdictText(verdict: ProofVerdict, t: Translate): string {
  return t(proofKey(verdict));
}

/** The strongest proof of the run: a session that must drop outranks a rule that must bend. */
export function proofVerdict(activities: readonly OptimizerActivityEvent[]): ProofVerdict | null {
  let verdict: ProofVerdict | null = null;
  for (const activity of activities) {
    if (activity.kind !== 'proofFound') continue;
    if (activity.proof === 'sessionMustDrop') return 'sessionMustDrop';
    verdict = 'ruleMustBend';
  }
  return verdict;
}

/** The repairs suggested since the latest snapshot, or the batch that snapshot closed while none has come since. */
const SNAPSHOT_COUNTS: readonly (readonly [keyof ElasticSnapshot, keyof ElasticSnapshot])[] = [
  ['sessionsPlaced', 'sessionsTotal'],
  ['teacherBlocksKept', 'teacherBlocksTotal'],
  ['avoidancesKept', 'avoidancesTotal'],
  ['weeklyCapMet', 'weeklyCapTotal'],
  ['dailyMinimumMet', 'dailyMinimumTotal'],
  ['onCallCovered', 'onCallTotal'],
  ['activityHoursMet', 'activityHoursTotal'],
  ['roomSlotsOk', 'roomSlotsTotal'],
  ['pinsKept', 'pinsTotal'],
];

/** Whether the snapshot's roster bends nothing: every count at its total. */
export function snapshotKeepsEveryRule(snapshot: ElasticSnapshot): boolean {
  return SNAPSHOT_COUNTS.every(([met, total]) => snapshot[met] === snapshot[total]);
}

/** The repairs of the latest roster: those after the last snapshot, or, until they come, the ones before it; none once a roster bends nothing. */
export function latestRepairs(activities: readonly OptimizerActivityEvent[]): RosterRepair[] {
  let committed: RosterRepair[] = [];
  let batch: RosterRepair[] | null = null;
  let bendsNothing = false;
  for (const activity of activities) {
    if (activity.kind === 'elasticSnapshot') {
      if (batch) committed = batch;
      batch = [];
      bendsNothing = snapshotKeepsEveryRule(activity);
    } else if (activity.kind === 'repairSuggested') {
      (batch ??= []).push(activity.repair);
    }
  }
  if (batch && batch.length > 0) return batch;
  return bendsNothing ? [] : committed;
}

export function latestSnapshot(activities: readonly OptimizerActivityEvent[]): ElasticSnapshot | null {
  for (let i = activities.length - 1; i >= 0; i--) {
    const activity = activities[i];
    if (activity.kind === 'elasticSnapshot') return activity;
  }
  return null;
}

/** What left a run's roster incomplete: every session placed but a rule bent, sessions left out of a school proven impossible, or sessions left out within the time cap. */
export type IncompleteCause = 'rulesBent' | 'impossible' | 'timeCap';

export function incompleteCause(activities: readonly OptimizerActivityEvent[]): IncompleteCause {
  const snapshot = latestSnapshot(activities);
  if (snapshot !== null && snapshot.sessionsPlaced === snapshot.sessionsTotal) return 'rulesBent';
  return proofVerdict(activities) !== null ? 'impossible' : 'timeCap';
}
