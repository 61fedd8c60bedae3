import { describe, expect, it } from 'vitest';
import {
  compatibleCandidates,
  linkCandidates,
  memberCandidates,
  memberLabel,
  parseMemberKey,
  shapeSignature,
} from '../src/pages/links/members';
import type { BlockPattern } from '../src/ipc/types';
import { classGroup, elective, requirementView, school, subject } from './fixtures';

// 1A: maths (3), art (2); 1B: maths (3), music (3); 1C: pe (3); block "Opt" of 1A and 1C (3 slots).
const view = school({
  subjects: [subject('maths', 'Maths'), subject('art', 'Art'), subject('music', 'Music'), subject('pe', 'PE')],
  classGroups: [
    classGroup('1A', [requirementView('maths', null, null, 3), requirementView('art', null, null, 2)]),
    classGroup('1B', [requirementView('maths', null, null, 3), requirementView('music', null, null, 3)]),
    classGroup('1C', [requirementView('pe', null, null, 3)]),
  ],
  electives: [{ ...elective('opt', ['art'], ['1A', '1C']), name: 'Opt', weeklySlotsRequired: 3 }],
});
const candidates = memberCandidates(view);
const keysOf = (list: { key: string }[]) => list.map((c) => c.key);

describe('member keys', () => {
  it.each([
    ['req:1A:maths', { kind: 'requirement', classGroupId: '1A', subjectId: 'maths' }],
    ['blk:opt', { kind: 'electiveBlock', blockId: 'opt' }],
    ['blk:', { kind: 'electiveBlock', blockId: '' }],
    ['req:1A', null],
    ['req:1A:maths:x', null],
    ['other', null],
  ])('parses %s', (key, member) => {
    expect(parseMemberKey(key)).toEqual(member);
  });

  it('lists requirements by class group, then blocks, with their labels', () => {
    expect(candidates.map((c) => c.label)).toEqual([
      '1A — Maths',
      '1A — Art',
      '1B — Maths',
      '1B — Music',
      '1C — PE',
      '\u29C9 Opt',
    ]);
  });

  it.each([
    ['req:9Z:maths', '? — Maths'],
    ['req:1A:gone', '1A — ?'],
    ['blk:gone', '\u29C9 ?'],
    ['weird', 'weird'],
  ])('labels %s as %s', (key, label) => {
    expect(memberLabel(view, key)).toBe(label);
  });
});

describe('compatibleCandidates', () => {
  it.each([
    [[], keysOf(candidates)],
    // 3 slots and not 1A: 1B's two requirements and 1C's PE; the block includes 1A.
    [['req:1A:maths'], ['req:1B:maths', 'req:1B:music', 'req:1C:pe']],
    [['req:1A:maths', 'req:1B:music'], ['req:1C:pe']],
    [['req:1A:art'], []],
    [['blk:opt'], ['req:1B:maths', 'req:1B:music']],
    // A first member that names nothing has no slot count: only class groups exclude.
    [['req:9Z:maths'], keysOf(candidates)],
  ])('against %j', (chosen, expected) => {
    expect(keysOf(compatibleCandidates(view, candidates, chosen))).toEqual(expected);
  });
});

describe('linkCandidates', () => {
  it.each([
    [null, keysOf(candidates)],
    ['req:1A:maths', ['req:1A:art', 'blk:opt']],
    ['blk:opt', ['req:1A:maths', 'req:1A:art', 'req:1C:pe']],
    ['req:9Z:x', keysOf(candidates)],
  ])('for the other side %s', (other, expected) => {
    expect(keysOf(linkCandidates(view, candidates, other))).toEqual(expected);
  });

  it('lets every candidate through for a block without participants', () => {
    const lonely = school({ ...view, electives: [{ ...elective('solo', ['art'], []) }] });
    expect(linkCandidates(lonely, candidates, 'blk:solo')).toHaveLength(candidates.length);
  });
});

describe('shapeSignature', () => {
  const fixed = (blocks: number[], gaps: number[] = []): BlockPattern => ({ kind: 'fixedBlocks', blocks, gaps });
  it.each([
    [{ kind: 'spread' } as BlockPattern, 'spread'],
    [fixed([2, 2]), '2+2'],
    [fixed([1, 1, 1, 1]), '1+1+1+1'],
    [fixed([2, 1]), '1+2'],
    [fixed([1, 2]), '1+2'],
    [fixed([2, 2, 1], [1, 0]), '1+2+2|gap1'],
    [fixed([2, 2, 1], [0, 1]), '1+2+2|gap1'],
    [fixed([2, 2], [0]), '2+2'],
    [{ kind: 'fixedBlocks', blocks: [3] } as BlockPattern, '3'],
  ])('of %j is %s', (pattern, signature) => {
    expect(shapeSignature(pattern)).toBe(signature);
  });
});
