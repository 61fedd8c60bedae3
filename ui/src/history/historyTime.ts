import type { Translate } from '../i18n/language';

/**
 * The recorded form "2025-03-14 09:26:53.5 +00:00:00" (or RFC 3339 text) as the date-time text
 * every browser reads: "T" between date and time, the offset without seconds, and the fraction
 * cut or padded to exactly three digits.
 */
export function normalizeHistoryTime(at: string): string {
  let text = at.trim().replace(' ', 'T');
  text = text.replace(/\s*([+-]\d{2}):(\d{2})(?::\d{2})?$/, '$1:$2');
  text = text.replace(/\.(\d+)(?=(?:Z|z|[+-]\d{2}:\d{2})?$)/, (_whole, fraction: string) => `.${fraction.slice(0, 3).padEnd(3, '0')}`);
  return text;
}

export function parseHistoryTime(at: string): Date | null {
  const millis = Date.parse(normalizeHistoryTime(at));
  return Number.isNaN(millis) ? null : new Date(millis);
}

/** The local calendar day of an instant, as a key. */
export function localDayKey(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The day a change belongs to for the headings: its local day, or its raw text when unreadable. */
export function historyDay(at: string): string {
  const date = parseHistoryTime(at);
  return date ? localDayKey(date) : at;
}

export function dayHeading(at: string, now: Date, t: Translate, locale: string): string {
  const date = parseHistoryTime(at);
  if (!date) return at;
  const day = localDayKey(date);
  if (day === localDayKey(now)) return t('history.day.today');
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (day === localDayKey(yesterday)) return t('history.day.yesterday');
  return date.toLocaleDateString(locale, { weekday: 'long', day: 'numeric', month: 'long' });
}

/** The item's clock time and its full date-time tooltip; the raw text for both when unreadable. */
export function historyClock(at: string, locale: string): { time: string; full: string } {
  const date = parseHistoryTime(at);
  if (!date) return { time: at, full: at };
  return {
    time: date.toLocaleTimeString(locale, { hour: '2-digit', minute: '2-digit' }),
    full: date.toLocaleString(locale, { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' }),
  };
}
