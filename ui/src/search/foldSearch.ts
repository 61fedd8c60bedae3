export const FOLD_MEMO_LIMIT = 4096;

const memo = new Map<string, string>();

/** The canonical form compared by every search: lower case, no diacritics, letters and digits only. */
export function foldSearch(text: string): string {
  const known = memo.get(text);
  if (known !== undefined) return known;
  const folded = text
    .toLowerCase()
    .normalize('NFD')
    .replace(/\p{Diacritic}/gu, '')
    .replace(/[ªº]/g, '')
    .replace(/[^\p{L}\p{N}]+/gu, '');
  if (memo.size >= FOLD_MEMO_LIMIT) memo.clear();
  memo.set(text, folded);
  return folded;
}

export function foldMemoSize(): number {
  return memo.size;
}
