import { hasTextKey, translateNow, type TextParams } from '../i18n/language';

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

/** The text to show for anything a command call rejected with. */
export function formatServiceError(error: unknown): string {
  if (isObject(error) && !(error instanceof Error)) {
    const { kind, detail } = error;
    if (kind === 'domain' && isObject(detail)) {
      const text = domainErrorText(detail);
      if (text !== null) return text;
    }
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
