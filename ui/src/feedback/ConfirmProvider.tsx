import { createContext, useCallback, useContext, useRef, useState, type ReactNode } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { Modal } from './Modal';
import './confirm.css';

export interface ConfirmOptions {
  title: string;
  body?: string;
  details?: string[];
  danger?: boolean;
  confirmLabel?: string;
  cancelLabel?: string;
}

export type Confirm = (options: ConfirmOptions) => Promise<boolean>;

const ConfirmContext = createContext<Confirm | null>(null);

export const CONFIRM_EXIT_MS = 170;

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const [options, setOptions] = useState<ConfirmOptions | null>(null);
  const pending = useRef<((answer: boolean) => void) | null>(null);

  const confirm = useCallback<Confirm>(
    (next) =>
      new Promise<boolean>((resolve) => {
        pending.current = resolve;
        setOptions(next);
        setOpen(true);
      }),
    [],
  );

  const answer = useCallback((value: boolean) => {
    const resolve = pending.current;
    pending.current = null;
    setOpen(false);
    resolve?.(value);
  }, []);

  const danger = options?.danger ?? false;
  return (
    <ConfirmContext.Provider value={confirm}>
      {children}
      <Modal
        open={open}
        onClose={() => answer(false)}
        exitMs={CONFIRM_EXIT_MS}
        className={`confirm-dialog${danger ? ' is-danger' : ''}`}
      >
        {options && (
          <div className="confirm-content">
            <h2 className="confirm-title">{options.title}</h2>
            {options.body && <p className="confirm-body">{options.body}</p>}
            {options.details && options.details.length > 0 && (
              <ul className="confirm-details">
                {options.details.map((line, index) => (
                  <li key={index}>
                    <span aria-hidden="true">→ </span>
                    {line}
                  </li>
                ))}
              </ul>
            )}
            <div className="confirm-actions">
              <button type="button" className="outline" autoFocus={danger} onClick={() => answer(false)}>
                {options.cancelLabel ?? t('common.cancel')}
              </button>
              <button
                type="button"
                className={danger ? 'danger-solid' : undefined}
                autoFocus={!danger}
                onClick={() => answer(true)}
              >
                {options.confirmLabel ?? (danger ? t('common.delete') : t('common.confirm'))}
              </button>
            </div>
          </div>
        )}
      </Modal>
    </ConfirmContext.Provider>
  );
}

export function useConfirm(): Confirm {
  const value = useContext(ConfirmContext);
  if (!value) throw new Error('useConfirm must be used inside <ConfirmProvider>');
  return value;
}

export function useConfirmRemove(): (args: { name: string; details?: string[] }) => Promise<boolean> {
  const confirm = useConfirm();
  const { t } = useI18n();
  return useCallback(
    ({ name, details }) =>
      confirm({
        title: t('common.removeNameTitle', { name }),
        body: t('common.restorableFromHistory'),
        details,
        danger: true,
        confirmLabel: t('common.delete'),
      }),
    [confirm, t],
  );
}

export function useConfirmRemoveFrom(): (args: { name: string; from: string; details?: string[] }) => Promise<boolean> {
  const confirm = useConfirm();
  const { t } = useI18n();
  return useCallback(
    ({ name, from, details }) =>
      confirm({
        title: t('common.removeFromTitle', { name, context: from }),
        body: t('common.restorableFromHistory'),
        details,
        danger: true,
        confirmLabel: t('common.removeAction'),
      }),
    [confirm, t],
  );
}
