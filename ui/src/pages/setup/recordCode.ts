/** A code typed into a creation dialog: blank (the core derives one) or 1 to 4 letters of any script. */
export function isValidRecordCode(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === '' || /^\p{L}{1,4}$/u.test(trimmed);
}
