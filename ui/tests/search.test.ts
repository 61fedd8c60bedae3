import { describe, expect, it } from 'vitest';
import { FOLD_MEMO_LIMIT, foldMemoSize, foldSearch } from '../src/search/foldSearch';
import { naturalCompare } from '../src/search/naturalCompare';
import { applyListView, nextSort, type SortOption } from '../src/search/useListView';

describe('foldSearch', () => {
  it.each([
    ['Educació Física 1ºB', 'educaciofisica1b'],
    ['  ', ''],
    ['Àrea-2', 'area2'],
    ['area 2', 'area2'],
    ['1ª ESO', '1eso'],
    ['Ñandú', 'nandu'],
    ['«Aula» #3!', 'aula3'],
  ])('%j folds to %j', (text, folded) => {
    expect(foldSearch(text)).toBe(folded);
  });

  it('empties its memo when a new text would exceed the limit', () => {
    for (let i = 0; foldMemoSize() < FOLD_MEMO_LIMIT; i++) foldSearch(`memo filler ${i}`);
    expect(foldMemoSize()).toBe(FOLD_MEMO_LIMIT);
    foldSearch('one more distinct text');
    expect(foldMemoSize()).toBe(1);
  });
});

describe('naturalCompare', () => {
  it.each([
    ['Aula 2', 'Aula 10', -1],
    ['aula', 'Aula', 0],
    ['Física', 'fisica', 0],
    ['B', 'a', 1],
  ])('%j against %j', (a, b, sign) => {
    expect(Math.sign(naturalCompare(a, b))).toBe(sign);
  });
});

describe('list view', () => {
  const rows = ['Aula 10', 'aula 2', 'Gym'];
  const byName: SortOption<string> = { id: 'name', compare: naturalCompare };
  const matches = (row: string, q: string) => foldSearch(row).includes(q);

  it('cycles a column ascending, descending, then the given order; another column starts ascending', () => {
    let state = { sortId: 'name' as string | null, direction: 'asc' as const } as { sortId: string | null; direction: 'asc' | 'desc' };
    state = nextSort(state, 'name');
    expect(state).toEqual({ sortId: 'name', direction: 'desc' });
    state = nextSort(state, 'name');
    expect(state).toEqual({ sortId: null, direction: 'asc' });
    state = nextSort(state, 'name');
    expect(state).toEqual({ sortId: 'name', direction: 'asc' });
    expect(nextSort({ sortId: 'name', direction: 'desc' }, 'size')).toEqual({ sortId: 'size', direction: 'asc' });
  });

  it.each([
    ['sorts ascending', '', byName, 'asc', ['aula 2', 'Aula 10', 'Gym']],
    ['sorts descending', '', byName, 'desc', ['Gym', 'Aula 10', 'aula 2']],
    ['keeps the given order without a sort', '', undefined, 'asc', rows],
    ['filters by the folded query', 'aula', byName, 'asc', ['aula 2', 'Aula 10']],
  ] as const)('%s', (_name, query, option, direction, expected) => {
    expect(applyListView(rows, foldSearch(query), matches, option, direction)).toEqual(expected);
  });

  it('returns a copy and leaves the input alone', () => {
    const input = [...rows];
    applyListView(input, '', matches, byName, 'asc');
    expect(input).toEqual(rows);
  });
});
