export const GAP_GLYPH = '◌';

export interface BlocksAndGaps {
  blocks: number[];
  gaps: number[];
}

/** Blocks of 2, then a 1 for an odd count; one block of everything when there are more blocks than days. */
export function defaultBlocks(weeklySlots: number, classDays: number): number[] {
  const blocks: number[] = Array.from({ length: Math.floor(weeklySlots / 2) }, () => 2);
  if (weeklySlots % 2 === 1) blocks.push(1);
  if (classDays > 0 && blocks.length > classDays) return [weeklySlots];
  return blocks;
}

export function normalizeGaps(blocks: readonly number[], gaps: readonly number[] | undefined): number[] {
  return Array.from({ length: Math.max(0, blocks.length - 1) }, (_, i) => gaps?.[i] ?? 0);
}

export function splitBlock(blocks: readonly number[], gaps: readonly number[] | undefined, index: number, cut: number): BlocksAndGaps {
  const normal = normalizeGaps(blocks, gaps);
  const length = blocks[index];
  return {
    blocks: [...blocks.slice(0, index), cut, length - cut, ...blocks.slice(index + 1)],
    gaps: [...normal.slice(0, index), 0, ...normal.slice(index)],
  };
}

export function joinBlocks(blocks: readonly number[], gaps: readonly number[] | undefined, index: number): BlocksAndGaps {
  const normal = normalizeGaps(blocks, gaps);
  return {
    blocks: [...blocks.slice(0, index), blocks[index] + blocks[index + 1], ...blocks.slice(index + 2)],
    gaps: [...normal.slice(0, index), ...normal.slice(index + 1)],
  };
}

export function addGap(gaps: readonly number[], index: number): number[] {
  return gaps.map((gap, i) => (i === index ? gap + 1 : gap));
}

export function clearGap(gaps: readonly number[], index: number): number[] {
  return gaps.map((gap, i) => (i === index ? 0 : gap));
}

export function sumGaps(gaps: readonly number[] | undefined): number {
  return (gaps ?? []).reduce((sum, gap) => sum + gap, 0);
}

/** The fewest days the pattern occupies. */
export function patternDaySpan(blocks: readonly number[], gaps: readonly number[] | undefined): number {
  return blocks.length + sumGaps(gaps);
}

export function formatBlockPattern(blocks: readonly number[], gaps: readonly number[] | undefined): string {
  const pieces: string[] = [];
  blocks.forEach((block, i) => {
    if (i > 0) {
      const gap = gaps?.[i - 1] ?? 0;
      if (gap === 1) pieces.push(GAP_GLYPH);
      else if (gap > 1) pieces.push(`${GAP_GLYPH}×${gap}`);
    }
    pieces.push(String(block));
  });
  return pieces.join('+');
}
