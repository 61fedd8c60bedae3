import { describe, expect, it } from 'vitest';
import { popoverPosition } from '../src/controls/popoverPosition';
import { SUBJECT_PALETTE, nextSubjectColor } from '../src/controls/SubjectColorPicker';
import { clampStep } from '../src/controls/Stepper';
import { searchSelectEntries } from '../src/controls/options';
import { tooltipPlacement } from '../src/controls/CursorTooltip';

describe('popoverPosition', () => {
  const viewport = { width: 1000, height: 800 };
  it.each([
    ['opens below when it fits', { top: 100, bottom: 130, left: 50 }, 200, { top: 134, left: 50, maxHeight: 658 }],
    ['opens above when below is short and above is larger', { top: 300, bottom: 550, left: 50 }, 400, { top: 8, left: 50, maxHeight: 288 }],
    ['stays below when above is no larger', { top: 300, bottom: 320, left: 50 }, 600, { top: 324, left: 50, maxHeight: 468 }],
    ['keeps the right margin', { top: 100, bottom: 130, left: 900 }, 100, { top: 134, left: 692, maxHeight: 658 }],
    ['keeps the left margin', { top: 100, bottom: 130, left: -20 }, 100, { top: 134, left: 8, maxHeight: 658 }],
  ])('%s', (_name, anchor, height, expected) => {
    expect(popoverPosition(anchor, height, 300, viewport)).toEqual(expected);
  });
});

describe('nextSubjectColor', () => {
  it.each([
    ['first palette colour when none is used', [], '#2f4ea8'],
    ['skips used colours ignoring case and blanks', [' #2F4EA8 ', '#0891B2'], '#059669'],
    ['golden-angle hue after the palette', [...SUBJECT_PALETTE], '#b23434'],
    ['then the next hue', [...SUBJECT_PALETTE, '#B23434'], '#34b258'],
    ['and the third', [...SUBJECT_PALETTE, '#b23434', '#34b258'], '#7d34b2'],
  ])('%s', (_name, used, expected) => {
    expect(nextSubjectColor(used)).toBe(expected);
  });
});

describe('small control rules', () => {
  it.each([
    [12, 0, 8, 8],
    [-1, 0, 8, 0],
    [5, 0, undefined, 5],
    [100, 1, undefined, 100],
  ])('clampStep(%i, %i, %s) = %i', (value, min, max, expected) => {
    expect(clampStep(value, min, max)).toBe(expected);
  });

  it('puts the empty entry first whatever the search, then the natural order of matches', () => {
    const options = [
      { id: 'b', label: 'Aula 10' },
      { id: 'a', label: 'Aula 2' },
      { id: 'c', label: 'Gym' },
    ];
    expect(searchSelectEntries(options, 'aula', true, '— None —').map((o) => o.id)).toEqual(['', 'a', 'b']);
    expect(searchSelectEntries(options, '', false).map((o) => o.id)).toEqual(['b', 'a', 'c']);
  });

  it('places a tooltip left of the pointer near the right edge', () => {
    const viewport = { width: 800, height: 600 };
    expect(tooltipPlacement({ x: 100, y: 300 }, { width: 200, height: 40 }, viewport)).toEqual({ x: 114, y: 280 });
    expect(tooltipPlacement({ x: 700, y: 5 }, { width: 200, height: 40 }, viewport)).toEqual({ x: 486, y: 8 });
  });
});
