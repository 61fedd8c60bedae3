import type { BlockPattern, GroupMember, SchoolView } from '../../ipc/types';

const JOINED_SQUARES = '\u29C9';

export function memberKey(member: GroupMember): string {
  return member.kind === 'requirement' ? `req:${member.classGroupId}:${member.subjectId}` : `blk:${member.blockId}`;
}

export function parseMemberKey(key: string): GroupMember | null {
  if (key.startsWith('req:')) {
    const parts = key.split(':');
    return parts.length === 3 ? { kind: 'requirement', classGroupId: parts[1], subjectId: parts[2] } : null;
  }
  if (key.startsWith('blk:')) return { kind: 'electiveBlock', blockId: key.slice(4) };
  return null;
}

export interface MemberFacts {
  label: string;
  weeklySlots: number | null;
  classGroupIds: string[];
  blockPattern: BlockPattern | null;
}

export function memberFacts(school: SchoolView, key: string): MemberFacts {
  const member = parseMemberKey(key);
  if (member?.kind === 'requirement') {
    const group = school.classGroups.find((g) => g.id === member.classGroupId);
    const subject = school.subjects.find((s) => s.id === member.subjectId);
    const requirement = group?.weeklySubjectRequirements.find((r) => r.subjectId === member.subjectId);
    return {
      label: `${group?.name ?? '?'} \u2014 ${subject?.name ?? '?'}`,
      weeklySlots: requirement?.weeklySlotsRequired ?? null,
      classGroupIds: group ? [group.id] : [],
      blockPattern: requirement?.blockPattern ?? null,
    };
  }
  if (member?.kind === 'electiveBlock') {
    const block = school.electives.find((b) => b.id === member.blockId);
    return {
      label: `${JOINED_SQUARES} ${block?.name ?? '?'}`,
      weeklySlots: block?.weeklySlotsRequired ?? null,
      classGroupIds: block ? [...block.participatingClassGroupIds] : [],
      blockPattern: block?.blockPattern ?? null,
    };
  }
  return { label: key, weeklySlots: null, classGroupIds: [], blockPattern: null };
}

export function memberLabel(school: SchoolView, key: string): string {
  return memberFacts(school, key).label;
}

export interface MemberCandidate {
  key: string;
  label: string;
}

/** Every requirement of every class group, then every elective block, in the view's order. */
export function memberCandidates(school: SchoolView): MemberCandidate[] {
  const keys = [
    ...school.classGroups.flatMap((group) =>
      group.weeklySubjectRequirements.map((r) => memberKey({ kind: 'requirement', classGroupId: group.id, subjectId: r.subjectId })),
    ),
    ...school.electives.map((block) => memberKey({ kind: 'electiveBlock', blockId: block.id })),
  ];
  return keys.map((key) => ({ key, label: memberLabel(school, key) }));
}

/** Candidates with the first chosen member's weekly slots that share no class group with any chosen member. */
export function compatibleCandidates<C extends { key: string }>(
  school: SchoolView,
  candidates: readonly C[],
  chosenKeys: readonly string[],
): C[] {
  if (chosenKeys.length === 0) return [...candidates];
  const slots = memberFacts(school, chosenKeys[0]).weeklySlots;
  const taken = new Set(chosenKeys.flatMap((key) => memberFacts(school, key).classGroupIds));
  return candidates.filter((candidate) => {
    const facts = memberFacts(school, candidate.key);
    if (slots !== null && facts.weeklySlots !== slots) return false;
    return !facts.classGroupIds.some((id) => taken.has(id));
  });
}

/** Candidates that may stand on the other side of a follows link from `otherKey`. */
export function linkCandidates<C extends { key: string }>(
  school: SchoolView,
  candidates: readonly C[],
  otherKey: string | null,
): C[] {
  if (otherKey === null || otherKey === '') return [...candidates];
  const groups = new Set(memberFacts(school, otherKey).classGroupIds);
  if (groups.size === 0) return [...candidates];
  return candidates.filter(
    (candidate) => candidate.key !== otherKey && memberFacts(school, candidate.key).classGroupIds.some((id) => groups.has(id)),
  );
}

/** The shape of a pattern regardless of the order of its blocks and of where its free days fall. */
export function shapeSignature(pattern: BlockPattern): string {
  if (pattern.kind === 'spread') return 'spread';
  const lengths = [...pattern.blocks].sort((a, b) => a - b).join('+');
  const gaps = (pattern.gaps ?? []).reduce((sum, gap) => sum + gap, 0);
  return gaps > 0 ? `${lengths}|gap${gaps}` : lengths;
}

/** Keys of every member of every simultaneous group of the school. */
export function groupedMemberKeys(school: SchoolView): Set<string> {
  return new Set(school.simultaneousGroups.flatMap((group) => group.members.map(memberKey)));
}
