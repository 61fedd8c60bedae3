import { hasTextKey, translateNow, type TextParams } from '../i18n/language';
import { knownCoreText } from './coreTexts';

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

function domainErrorText(detail: Record<string, unknown>): string | null {
  const code = detail.code;
  if (typeof code !== 'string' || code === '') return null;
  const key = `domainError.${code}`;
  if (!hasTextKey(key)) return code;
  const message = detail.message;
  return translateNow(key, isObject(message) ? (message as TextParams) : undefined);
}

/** The page's own words for an error text of the core that it knows, else null. */
function knownText(kind: unknown, detail: unknown): string | null {
  if (typeof kind !== 'string' || typeof detail !== 'string') return null;
  const known = knownCoreText(kind, detail);
  return known ? translateNow(known.key, known.params) : null;
}

/** The text to show for anything a command call rejected with; a core text the page knows reads in the page's words. */
export function formatServiceError(error: unknown): string {
  if (isObject(error) && !(error instanceof Error)) {
    const { kind, detail } = error;
    if (kind === 'domain' && isObject(detail)) {
      const text = domainErrorText(detail);
      if (text !== null) return text;
    }
    const known = knownText(kind, detail) ?? (kind === 'service' && isObject(detail) ? knownText(detail.kind, detail.detail) : null);
    if (known !== null) return known;
    if ((kind === 'invalidArgument' || kind === 'persistence') && typeof detail === 'string') {
      return detail;
    }
    if (typeof kind === 'string' && kind !== '') {
      return `${kind}: ${typeof detail === 'string' ? detail : JSON.stringify(detail)}`;
    }
  }
  if (error instanceof Error) return error.message;
  return isObject(error) ? JSON.stringify(error) : String(error);
}
