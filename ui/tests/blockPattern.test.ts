import { describe, expect, it } from 'vitest';
import {
  addGap,
  clearGap,
  defaultBlocks,
  formatBlockPattern,
  joinBlocks,
  normalizeGaps,
  patternDaySpan,
  splitBlock,
  sumGaps,
} from '../src/helpers/blockPattern';
import { classDays, trackRules } from '../src/helpers/lessonSpread';

describe('block pattern arithmetic', () => {
  it.each([
    [5, 5, [2, 2, 1]],
    [1, 5, [1]],
    [0, 5, []],
    [5, 2, [5]],
    [6, 2, [6]],
    [6, 3, [2, 2, 2]],
    [6, 0, [2, 2, 2]],
  ])('defaultBlocks(%i slots, %i days)', (slots, days, expected) => {
    expect(defaultBlocks(slots, days)).toEqual(expected);
  });

  it.each([
    [[2, 2, 1], [1], [1, 0]],
    [[2], [3], []],
    [[], undefined, []],
    [[1, 1], undefined, [0]],
  ])('normalizeGaps(%j, %j)', (blocks, gaps, expected) => {
    expect(normalizeGaps(blocks, gaps)).toEqual(expected);
  });

  it('splits a block in place and keeps later gaps with their blocks', () => {
    expect(splitBlock([3, 2], [1], 0, 1)).toEqual({ blocks: [1, 2, 2], gaps: [0, 1] });
    expect(splitBlock([2, 3], [2], 1, 2)).toEqual({ blocks: [2, 2, 1], gaps: [2, 0] });
  });

  it('joins two blocks and drops the gap between them', () => {
    expect(joinBlocks([1, 2, 2], [0, 1], 0)).toEqual({ blocks: [3, 2], gaps: [1] });
    expect(joinBlocks([2, 2, 1], [1, 2], 1)).toEqual({ blocks: [2, 3], gaps: [1] });
  });

  it('adds and clears free days without touching the input', () => {
    const gaps = [0, 2];
    expect(addGap(gaps, 0)).toEqual([1, 2]);
    expect(clearGap(gaps, 1)).toEqual([0, 0]);
    expect(gaps).toEqual([0, 2]);
    expect(sumGaps(undefined)).toBe(0);
    expect(patternDaySpan([2, 2], [1])).toBe(3);
  });

  it.each([
    [[2, 2], [1], '2+◌+2'],
    [[2, 1], [2], '2+◌×2+1'],
    [[3], [], '3'],
    [[1, 1, 1], [0, 1], '1+1+◌+1'],
  ])('formatBlockPattern(%j, %j) = %s', (blocks, gaps, expected) => {
    expect(formatBlockPattern(blocks, gaps)).toBe(expected);
  });
});

describe('blocks track rules', () => {
  it('forbids splits and free days when the pattern fills the school days', () => {
    expect(trackRules([2, 2], [1], 4, 3)).toEqual({ full: false, hasRoom: false, canSplit: false });
  });
  it('forbids splits beyond one block per day', () => {
    expect(trackRules([1, 1, 1], [0, 0], 3, 3)).toEqual({ full: true, hasRoom: false, canSplit: false });
  });
  it('allows a split with days to spare', () => {
    expect(trackRules([4], [], 4, 5)).toEqual({ full: false, hasRoom: true, canSplit: true });
  });
  it('counts the days that have class slots', () => {
    const slot = (dayOfWeek: 'Monday' | 'Tuesday', kind: 'Class' | 'Break') => ({
      id: `${dayOfWeek}${kind}`,
      dayOfWeek,
      startTime: '08:00',
      endTime: '09:00',
      onCallTeachersRequired: 0,
      kind,
      turnId: null,
    });
    expect(classDays([slot('Monday', 'Class'), slot('Monday', 'Break'), slot('Tuesday', 'Break')])).toBe(1);
  });
});
