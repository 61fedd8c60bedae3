import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type ReactNode,
} from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../i18n/I18nProvider';
import './toast.css';

export type ToastKind = 'success' | 'info' | 'warn' | 'error';

export interface Toast {
  id: string;
  kind: ToastKind;
  message: string;
  durationMs: number;
}

export interface ToastApi {
  success: (message: string, durationMs?: number) => string;
  info: (message: string, durationMs?: number) => string;
  warn: (message: string, durationMs?: number) => string;
  error: (message: string, durationMs?: number) => string;
  dismiss: (id: string) => void;
}

export const DEFAULT_TOAST_MS: Record<ToastKind, number> = {
  success: 3500,
  info: 3500,
  warn: 5000,
  error: 7000,
};

export const MAX_TOASTS = 5;

const ToastContext = createContext<ToastApi | null>(null);

export function ToastProvider({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const counter = useRef(0);

  const dismiss = useCallback((id: string) => {
    const timer = timers.current.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(id);
    setToasts((list) => list.filter((toast) => toast.id !== id));
  }, []);

  const push = useCallback(
    (kind: ToastKind, message: string, durationMs?: number) => {
      counter.current += 1;
      const id = `t-${counter.current}`;
      const duration = durationMs ?? DEFAULT_TOAST_MS[kind];
      setToasts((list) => [{ id, kind, message, durationMs: duration }, ...list].slice(0, MAX_TOASTS));
      if (duration > 0) timers.current.set(id, setTimeout(() => dismiss(id), duration));
      return id;
    },
    [dismiss],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const value = useMemo<ToastApi>(
    () => ({
      success: (message, ms) => push('success', message, ms),
      info: (message, ms) => push('info', message, ms),
      warn: (message, ms) => push('warn', message, ms),
      error: (message, ms) => push('error', message, ms),
      dismiss,
    }),
    [push, dismiss],
  );

  return (
    <ToastContext.Provider value={value}>
      {children}
      <ToastStack toasts={toasts} onDismiss={dismiss} />
    </ToastContext.Provider>
  );
}

export function useToast(): ToastApi {
  const value = useContext(ToastContext);
  if (!value) throw new Error('useToast must be used inside <ToastProvider>');
  return value;
}

function ToastIcon({ kind }: { kind: ToastKind }) {
  const glyph = kind === 'success' ? '✓' : kind === 'info' ? 'i' : '!';
  return (
    <span className="toast-icon" aria-hidden="true">
      {glyph}
    </span>
  );
}

function ToastStack({ toasts, onDismiss }: { toasts: Toast[]; onDismiss: (id: string) => void }) {
  const { t } = useI18n();
  const stack = useRef<HTMLDivElement>(null);

  // Showing the popover again after each change lifts it above modals opened meanwhile.
  useLayoutEffect(() => {
    const element = stack.current as (HTMLDivElement & { showPopover?: () => void; hidePopover?: () => void }) | null;
    if (!element?.showPopover || !element.hidePopover) return;
    try {
      if (element.matches(':popover-open')) element.hidePopover();
      if (toasts.length > 0) element.showPopover();
    } catch {
      // Without popovers the stack stays an ordinary fixed layer.
    }
  }, [toasts]);

  return createPortal(
    <div ref={stack} className="toast-stack" popover="manual" role="region" aria-label={t('toast.region')}>
      {toasts.map((toast) => (
        <div
          key={toast.id}
          className={`toast toast-${toast.kind}`}
          role={toast.kind === 'error' || toast.kind === 'warn' ? 'alert' : 'status'}
        >
          <ToastIcon kind={toast.kind} />
          <div className="toast-message">{toast.message}</div>
          <button
            type="button"
            className="toast-close ghost"
            aria-label={t('toast.dismiss')}
            onClick={() => onDismiss(toast.id)}
          >
            ×
          </button>
          {toast.durationMs > 0 && (
            <span
              className="toast-life"
              style={{ '--toast-life-ms': `${toast.durationMs}ms` } as CSSProperties}
            />
          )}
        </div>
      ))}
    </div>,
    document.body,
  );
}
