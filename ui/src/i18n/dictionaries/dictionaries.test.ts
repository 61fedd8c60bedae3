import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { dictionaries, type Language } from './index';
import listedKeysText from './keys.txt?raw';

const languages = Object.keys(dictionaries) as Language[];

const listedKeys = listedKeysText.split('\n').filter((line) => line.trim() !== '');

const pluralForms = /\{(\w+), plural, one \{[^{}]*\} other \{[^{}]*\}\}/g;

function placeholders(text: string): string[] {
  const counts = text.replace(pluralForms, '{$1}');
  return [...new Set([...counts.matchAll(/\{(\w+)\}/g)].map((match) => match[1]))].sort();
}

// The plural nouns that follow a count; a plain placeholder before one of them (up to two words
// on, "of" and "de" ending the count's phrase) reads "1 days" for a count of one.
const countNouns: Record<Language, string> = {
  en: 'sessions|teachers|groups|classes|days|slots|hours|turns|students|options|pins|placements|duties|PDFs|room-sessions|obligations|rooms',
  es: 'sesiones|docentes|grupos|días|franjas|horas|turnos|alumnos|opciones|colocaciones|guardias|horarios|obligaciones|bloqueos|aulas',
  ca: 'sessions|docents|grups|dies|franges|hores|torns|alumnes|opcions|col·locacions|guàrdies|horaris|obligacions|bloquejos|aules',
};

function entries(language: Language): [string, string][] {
  return Object.entries(dictionaries[language]);
}

describe('dictionary keys', () => {
  it('the key list holds distinct keys', () => {
    expect(new Set(listedKeys).size).toBe(listedKeys.length);
  });

  it.each(languages)('%s holds exactly the listed keys in the listed order', (language) => {
    expect(Object.keys(dictionaries[language])).toEqual(listedKeys);
  });

  // The domain's refusals, read from the core's table of their texts: one left out here shows
  // the refusal's bare code.
  it('holds a text for every refusal of the domain', () => {
    const table = readFileSync(resolve(__dirname, '../../../../domain/src/values/domain_error.cpp'), 'utf8');
    const variants = [...table.matchAll(/\{"(\w+)", "[A-Z_]+",/g)].map((match) => match[1]);
    expect(variants.length).toBeGreaterThan(60);
    expect(variants.filter((variant) => !listedKeys.includes(`domainError.${variant}`))).toEqual([]);
  });
});

describe('dictionary texts', () => {
  it.each(languages)('%s names the same placeholders as English for every key', (language) => {
    const mismatches = entries(language)
      .map(([key, text]) => ({
        key,
        own: placeholders(text),
        english: placeholders(dictionaries.en[key as keyof typeof dictionaries.en]),
      }))
      .filter(({ own, english }) => own.join() !== english.join());
    expect(mismatches).toEqual([]);
  });

  it.each(languages)('%s has no empty text and no text equal to its key', (language) => {
    const bad = entries(language)
      .filter(([key, text]) => text.trim() === '' || text === key)
      .map(([key]) => key);
    expect(bad).toEqual([]);
  });

  it.each(languages)('%s completes every One/Many count pair, the Many text naming {count}', (language) => {
    const dictionary: Record<string, string> = dictionaries[language];
    const keys = Object.keys(dictionary);
    const stems = new Set(
      keys.filter((key) => /(One|Many)$/.test(key)).map((key) => key.replace(/(One|Many)$/, '')),
    );
    expect(stems.size).toBeGreaterThan(0);
    for (const stem of stems) {
      expect(keys, stem).toContain(`${stem}One`);
      expect(keys, stem).toContain(`${stem}Many`);
      expect(dictionary[`${stem}Many`], stem).toContain('{count}');
      expect(dictionary[`${stem}One`], stem).toMatch(/1/);
    }
  });

  it.each(languages)('%s writes every count with its one form', (language) => {
    const plainCount = new RegExp(`\\{\\w+\\} (?:(?!of |de )[\\p{L}-]+ ){0,2}?(?:${countNouns[language]})(?![\\p{L}-])`, 'u');
    const guessedPlural = /\p{L}\((?:s|es|n|ns)\)/u;
    const bad = entries(language)
      .filter(([key, text]) => !key.endsWith('Many') && (plainCount.test(text) || guessedPlural.test(text)))
      .map(([key, text]) => `${key}: ${text}`);
    expect(bad).toEqual([]);
  });

  it('Spanish and Valencian are translated, not copies of English', () => {
    for (const language of ['es', 'ca'] as const) {
      const same = entries(language).filter(
        ([key, text]) => text === dictionaries.en[key as keyof typeof dictionaries.en],
      );
      // Codes, symbols and names read the same in every language; anything more is an untranslated text.
      expect(same.length, language).toBeLessThan(40);
    }
  });

  it('Valencian writes the Valencian form wherever it differs from the Catalan standard', () => {
    const words = Object.values(dictionaries.ca).join('\n').toLowerCase().match(/\p{L}+/gu) ?? [];
    // Inchoative verbs end in -ix and -ixen (coincidix, partix); these words (eixes: those) only look alike.
    const notInchoative = new Set(['mateix', 'mateixos', 'mateixes', 'apareix', 'apareixen', 'coneix', 'coneixen', 'creix', 'creixen', 'baix', 'peix', 'eix', 'eixes']);
    expect(words.filter((word) => /eix(en|es)?$/.test(word) && !notInchoative.has(word))).toEqual([]);
    expect(words.filter((word) => /^aquest(a|s|es)?$/.test(word))).toEqual([]);
  });

  it('each language has its own confirmation word for unassigning all teachers', () => {
    const words = languages.map((language) => dictionaries[language]['assignments.clearAllConfirmWord']);
    expect(new Set(words).size).toBe(languages.length);
  });
});
