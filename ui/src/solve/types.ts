// The forms of the optimizer's channel messages and of the replies the solve state reads.
import type { RosterRepair, ValidationIssue } from '../ipc/types';

export interface SolutionProgress {
  solutionIndex: number;
  objectiveValue: number | null;
  bestObjectiveBound: number | null;
  elapsedSecs: number;
  idealObjective: number | null;
  worstObjective: number | null;
}

export interface ElasticSnapshot {
  kind: 'elasticSnapshot';
  elapsedSecs: number;
  sessionsPlaced: number;
  sessionsTotal: number;
  teacherBlocksKept: number;
  teacherBlocksTotal: number;
  avoidancesKept: number;
  avoidancesTotal: number;
  weeklyCapMet: number;
  weeklyCapTotal: number;
  dailyMinimumMet: number;
  dailyMinimumTotal: number;
  onCallCovered: number;
  onCallTotal: number;
  activityHoursMet: number;
  activityHoursTotal: number;
  roomSlotsOk: number;
  roomSlotsTotal: number;
  pinsKept: number;
  pinsTotal: number;
}

export type Activity =
  | { kind: 'planProposed' | 'conflictFound' | 'pinnedTimedOut' | 'rosterFound'; iteration: number; elapsedSecs: number }
  | { kind: 'patternCut'; iteration: number; elapsedSecs: number; pinCount: number; days: number[]; items: string[] }
  | { kind: 'plansExhausted'; iteration: number; elapsedSecs: number; proof: boolean }
  | { kind: 'repairSuggested'; elapsedSecs: number; repair: RosterRepair }
  | { kind: 'proofFound'; elapsedSecs: number; proof: string }
  | ElasticSnapshot;

export interface ValidationReport {
  errors: ValidationIssue[];
}

export type RepairLists = RosterRepair[][];
