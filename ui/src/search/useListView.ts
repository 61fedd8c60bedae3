import { useCallback, useMemo, useState } from 'react';
import { foldSearch } from './foldSearch';

export interface SortOption<Row> {
  id: string;
  label?: string;
  compare: (a: Row, b: Row) => number;
}

export type SortDirection = 'asc' | 'desc';

export interface ListView<Row> {
  query: string;
  setQuery: (query: string) => void;
  sortId: string | null;
  direction: SortDirection;
  cycleSort: (id: string) => void;
  sortOptions: readonly SortOption<Row>[];
  apply: (rows: readonly Row[]) => Row[];
  /** The rows in the view's order, none left out by the query. */
  order: (rows: readonly Row[]) => Row[];
  isFiltering: boolean;
}

export interface SortState {
  sortId: string | null;
  direction: SortDirection;
}

/** First click ascending, second descending, third back to the given order. */
export function nextSort(state: SortState, id: string): SortState {
  if (state.sortId !== id) return { sortId: id, direction: 'asc' };
  if (state.direction === 'asc') return { sortId: id, direction: 'desc' };
  return { sortId: null, direction: 'asc' };
}

export function applyListView<Row>(
  rows: readonly Row[],
  foldedQuery: string,
  matches: (row: Row, foldedQuery: string) => boolean,
  option: SortOption<Row> | undefined,
  direction: SortDirection,
): Row[] {
  const kept = foldedQuery ? rows.filter((row) => matches(row, foldedQuery)) : [...rows];
  if (!option) return kept;
  const sign = direction === 'desc' ? -1 : 1;
  return kept.sort((a, b) => sign * option.compare(a, b));
}

export function useListView<Row>(
  sortOptions: readonly SortOption<Row>[],
  matches: (row: Row, foldedQuery: string) => boolean,
  initialQuery = '',
): ListView<Row> {
  const [query, setQuery] = useState(initialQuery);
  const [sort, setSort] = useState<SortState>(() => ({ sortId: sortOptions[0]?.id ?? null, direction: 'asc' }));
  const foldedQuery = foldSearch(query.trim());
  const cycleSort = useCallback((id: string) => setSort((state) => nextSort(state, id)), []);
  const sortOption = sortOptions.find((o) => o.id === sort.sortId);
  const apply = useCallback(
    (rows: readonly Row[]) => applyListView(rows, foldedQuery, matches, sortOption, sort.direction),
    [foldedQuery, matches, sortOption, sort.direction],
  );
  const order = useCallback(
    (rows: readonly Row[]) => applyListView(rows, '', matches, sortOption, sort.direction),
    [matches, sortOption, sort.direction],
  );
  return useMemo(
    () => ({
      query,
      setQuery,
      sortId: sort.sortId,
      direction: sort.direction,
      cycleSort,
      sortOptions,
      apply,
      order,
      isFiltering: foldedQuery !== '',
    }),
    [query, sort, cycleSort, sortOptions, apply, order, foldedQuery],
  );
}
