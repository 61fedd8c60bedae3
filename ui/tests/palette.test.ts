import { describe, expect, it } from 'vitest';
import { translate, type Translate } from '../src/i18n/language';
import type { RosterSolution } from '../src/ipc/types';
import { groupPaletteEntries, paletteEntries } from '../src/search/paletteEntries';
import { school, teacher } from './fixtures';

const t: Translate = (key, params) => translate('en', key, params);

describe('command palette entries', () => {
  it('without a school offers the optimizer action and the twelve pages only', () => {
    const entries = paletteEntries(null, null, t);
    expect(entries.map((e) => e.id)).toEqual([
      'action:run-optimizer',
      'page:/overview',
      'page:/bell-schedule',
      'page:/departments',
      'page:/subjects',
      'page:/classes',
      'page:/teachers',
      'page:/assignments',
      'page:/simultaneous',
      'page:/rooms',
      'page:/optimizer',
      'page:/results',
      'page:/settings',
    ]);
  });

  it('offers the results action only with a loaded roster', () => {
    const ids = paletteEntries(null, {} as RosterSolution, t).map((e) => e.id);
    expect(ids.slice(0, 2)).toEqual(['action:run-optimizer', 'action:open-results']);
  });

  it('matches teachers through the section title, six at most, and hints with ID card and department', () => {
    const view = school({
      departments: [{ id: 'sci', name: 'Sciences' }],
      teachers: Array.from({ length: 8 }, (_, i) => teacher(`t${i}`, `Person ${i}`, i === 0 ? 'sci' : null)),
    });
    const groups = groupPaletteEntries(paletteEntries(view, null, t), 'teach', t);
    const teachers = groups.find((g) => g.section === 'nav.teachers')!;
    expect(teachers.entries).toHaveLength(6);
    expect(teachers.entries[0].hint).toBe('ID-t0 · Sciences');
    expect(groups.map((g) => g.section)).toEqual(['palette.pages', 'nav.teachers']);
  });

  it('a query of blanks and punctuation matches every entry; a miss matches none', () => {
    const entries = paletteEntries(null, null, t);
    expect(groupPaletteEntries(entries, ' ?! ', t).flatMap((g) => g.entries)).toHaveLength(6 + 1);
    expect(groupPaletteEntries(entries, 'zzzz', t)).toEqual([]);
  });
});
