import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';

/** One entry of the selection controls. */
export interface Option {
  id: string;
  label: string;
  disabled?: boolean;
}

/** The option list as shown for a search text: empty entry first, then the matches. */
export function searchSelectEntries(
  options: readonly Option[],
  search: string,
  sorted: boolean,
  emptyOptionLabel?: string,
): Option[] {
  const folded = foldSearch(search.trim());
  let entries = options.map((option) => ({ option, folded: foldSearch(option.label) }));
  if (sorted) entries = [...entries].sort((a, b) => naturalCompare(a.option.label, b.option.label));
  const shown = entries.filter((entry) => entry.folded.includes(folded)).map((entry) => entry.option);
  return emptyOptionLabel !== undefined ? [{ id: '', label: emptyOptionLabel }, ...shown] : shown;
}
