/** The whole number a count field starts with, when it is above 0; else null. */
export function leadingPositiveInteger(text: string): number | null {
  const match = /^\s*\+?(\d+)/.exec(text);
  if (!match) return null;
  const value = parseInt(match[1], 10);
  return value > 0 ? value : null;
}
