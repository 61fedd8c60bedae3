import { parseWholeNumber } from '../../controls/wholeNumber';

/** The count a field holds, when it is a whole number above 0; else null. */
export function positiveWholeNumber(text: string): number | null {
  const value = parseWholeNumber(text);
  return value !== null && value > 0 ? value : null;
}
