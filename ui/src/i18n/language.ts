import { dictionaries, type Language, type TextKey } from './dictionaries';

export type { Language, TextKey };

export type TextParams = Record<string, string | number | undefined>;

export const LANGUAGE_STORAGE_KEY = 'tessaryn.language';

export const languageOptions: readonly { code: Language; label: string }[] = [
  { code: 'es', label: 'Español' },
  { code: 'ca', label: 'Valencià' },
  { code: 'en', label: 'English' },
];

export const dateLocales: Record<Language, string> = { es: 'es-ES', ca: 'ca-ES', en: 'en-GB' };

function isLanguage(value: unknown): value is Language {
  return value === 'es' || value === 'ca' || value === 'en';
}

function readStoredLanguage(): string | null {
  try {
    return globalThis.localStorage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

function systemLanguages(): readonly string[] {
  const nav = globalThis.navigator;
  if (!nav) return [];
  if (nav.languages && nav.languages.length > 0) return nav.languages;
  return nav.language ? [nav.language] : [];
}

/** The stored language, else the first system language we speak, else Spanish. */
export function initialLanguage(
  stored: string | null = readStoredLanguage(),
  system: readonly string[] = systemLanguages(),
): Language {
  if (isLanguage(stored)) return stored;
  for (const tag of system) {
    const lower = tag.toLowerCase();
    if (lower.startsWith('es')) return 'es';
    if (lower.startsWith('ca')) return 'ca';
    if (lower.startsWith('en')) return 'en';
  }
  return 'es';
}

// The language of the page, for code that runs outside components (toasts of
// the stores, error texts). The provider keeps the same value in its state.
let pageLanguage: Language = initialLanguage();

export function setPageLanguage(language: Language): void {
  pageLanguage = language;
  try {
    globalThis.localStorage?.setItem(LANGUAGE_STORAGE_KEY, language);
  } catch {
    // A failing storage only loses the choice for the next start.
  }
}

export function hasTextKey(key: string): key is TextKey {
  return Object.prototype.hasOwnProperty.call(dictionaries.en, key);
}

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/**
 * A count written with its two forms inside a text, "{days, plural, one {# day} other {# days}}":
 * the one form for exactly 1, the other form otherwise, "#" standing for the number. A text with
 * several counts, or with words that agree with its count, writes each of them so.
 */
const pluralForms = /\{([A-Za-z0-9_]+), plural, one \{([^{}]*)\} other \{([^{}]*)\}\}/g;

/** The text with each count's form chosen by `countOf(name)`, its "#" left as the placeholder "{name}". */
export function choosePluralForms(text: string, countOf: (name: string) => number | undefined): string {
  return text.replace(pluralForms, (whole, name: string, one: string, other: string) => {
    const count = countOf(name);
    if (count === undefined) return whole;
    return (count === 1 ? one : other).replaceAll('#', `{${name}}`);
  });
}

export function fillPlaceholders(text: string, params?: TextParams): string {
  if (!params) return text;
  const counted = choosePluralForms(text, (name) => (params[name] === undefined ? undefined : Number(params[name])));
  return counted.replace(placeholder, (whole, name: string) => (params[name] !== undefined ? String(params[name]) : whole));
}

export function translate(language: Language, key: TextKey, params?: TextParams): string {
  const own = (dictionaries[language] as Record<string, string>)[key];
  const text = own ?? (dictionaries.en as Record<string, string>)[key] ?? '';
  return fillPlaceholders(text, params);
}

export function translateNow(key: TextKey, params?: TextParams): string {
  return translate(pageLanguage, key, params);
}

export type Translate = (key: TextKey, params?: TextParams) => string;

/** The stems of the count texts: each has a `One` text for exactly one and a `Many` text naming {count}. */
export type CountStem = {
  [Key in TextKey]: Key extends `${infer Stem}One` ? (`${Stem}Many` extends TextKey ? Stem : never) : never;
}[TextKey];

/** A count in words: the singular text for one, else the plural text with the count filled in. */
export function countText(t: Translate, stem: CountStem, count: number, params?: TextParams): string {
  return count === 1 ? t(`${stem}One` as TextKey, params) : t(`${stem}Many` as TextKey, { ...params, count });
}
