/** The largest count a command takes (a signed 32-bit number). */
export const MAX_COUNT = 2147483647;

/**
 * The whole number a field holds: an optional sign and digits, blanks around them, nothing else;
 * null for anything else ("2.5", "1e3", "12 pupils") or beyond ±MAX_COUNT, so that a field never
 * stores a number other than the one typed.
 */
export function parseWholeNumber(text: string): number | null {
  const match = /^\s*([+-]?\d+)\s*$/.exec(text);
  if (!match) return null;
  const value = Number(match[1]);
  return Math.abs(value) <= MAX_COUNT ? value : null;
}
