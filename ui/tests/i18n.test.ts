import { describe, expect, it } from 'vitest';
import { fillPlaceholders, hasTextKey, initialLanguage, translate } from '../src/i18n/language';

describe('initialLanguage', () => {
  it.each([
    ['stored English wins over the system', 'en', ['es-ES'], 'en'],
    ['stored Valencian', 'ca', [], 'ca'],
    ['French then Catalan picks Valencian', null, ['fr-FR', 'ca-ES'], 'ca'],
    ['German only falls back to Spanish', null, ['de-DE'], 'es'],
    ['no system language is Spanish', null, [], 'es'],
    ['upper-case tags count', null, ['EN-US'], 'en'],
    ['a stored value outside the set is ignored', 'fr', ['en-GB'], 'en'],
  ])('%s', (_name, stored, system, expected) => {
    expect(initialLanguage(stored, system)).toBe(expected);
  });
});

describe('t', () => {
  it.each([
    ['fills a named placeholder', 'You\'re on v{version}', { version: '2.2.0' }, 'You\'re on v2.2.0'],
    ['keeps braces without parameters', 'You\'re on v{version}', undefined, 'You\'re on v{version}'],
    ['ignores a parameter the text does not name', 'Deleted {name}', { name: 'A', other: 'x' }, 'Deleted A'],
    ['leaves an unknown placeholder as it is', '{visible} of {total}', { visible: 3 }, '3 of {total}'],
    ['fills every occurrence', '{n}+{n}', { n: 2 }, '2+2'],
    ['writes the one form of a count of 1', '{days, plural, one {# day} other {# days}} left', { days: 1 }, '1 day left'],
    ['writes the other form of any other count', '{days, plural, one {# day} other {# days}}', { days: 0 }, '0 days'],
    [
      'fills several counts and placeholders of one text',
      '{name}: {a, plural, one {# session} other {# sessions}} · {b, plural, one {# group} other {# groups}}',
      { name: '1A', a: 3, b: '1' },
      '1A: 3 sessions · 1 group',
    ],
    ['keeps a count without its parameter', '{n, plural, one {# x} other {# xs}}', { m: 1 }, '{n, plural, one {# x} other {# xs}}'],
  ])('%s', (_name, text, params, expected) => {
    expect(fillPlaceholders(text, params)).toBe(expected);
  });

  it('picks the One or Many text of a count pair by the caller', () => {
    const slots = (count: number) =>
      translate('en', count === 1 ? 'common.slotCountOne' : 'common.slotCountMany', { count });
    expect(slots(1)).toBe('1 slot');
    expect(slots(4)).toBe('4 slots');
  });

  it('knows the keys of the English dictionary only', () => {
    expect(hasTextKey('domainError.DuplicatedSubjectName')).toBe(true);
    expect(hasTextKey('domainError.NotARealDomainError')).toBe(false);
  });
});
