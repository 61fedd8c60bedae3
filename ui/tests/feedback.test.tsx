import { act, fireEvent, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { ConfirmProvider, useConfirm, type Confirm } from '../src/feedback/ConfirmProvider';
import { Modal } from '../src/feedback/Modal';
import { ToastProvider, useToast, type ToastApi } from '../src/feedback/ToastProvider';

const messages = () => [...document.querySelectorAll('.toast .toast-message')].map((e) => e.textContent);

function withProviders(children: ReactNode) {
  localStorage.setItem('tessaryn.language', 'en');
  return (
    <I18nProvider>
      <ToastProvider>
        <ConfirmProvider>{children}</ConfirmProvider>
      </ToastProvider>
    </I18nProvider>
  );
}

describe('toasts', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('keep the newest five first, expire by kind, and stay with a duration of 0', () => {
    let toast!: ToastApi;
    function Grab() {
      toast = useToast();
      return null;
    }
    render(withProviders(<Grab />));
    act(() => {
      toast.error('sticky', 0);
      for (let i = 1; i <= 4; i++) toast.success(`ok ${i}`);
    });
    expect(messages()).toEqual(['ok 4', 'ok 3', 'ok 2', 'ok 1', 'sticky']);
    act(() => void vi.advanceTimersByTime(3500));
    expect(messages()).toEqual(['sticky']);
    act(() => {
      for (let i = 1; i <= 5; i++) toast.info(`info ${i}`);
    });
    expect(messages()).toHaveLength(5);
    expect(messages()).not.toContain('sticky');
  });

  it('counts ids from t-1 and dismisses by id', () => {
    let toast!: ToastApi;
    function Grab() {
      toast = useToast();
      return null;
    }
    render(withProviders(<Grab />));
    let id = '';
    act(() => {
      id = toast.warn('careful');
    });
    expect(id).toBe('t-1');
    act(() => toast.dismiss(id));
    expect(messages()).toEqual([]);
  });
});

describe('confirmation', () => {
  it('with danger offers Delete, focuses Cancel, and Escape answers false', async () => {
    let confirm!: Confirm;
    function Grab() {
      confirm = useConfirm();
      return null;
    }
    render(withProviders(<Grab />));
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({ title: 'Remove Ana?', danger: true, details: ['Slot preferences that will be cleared: 2'] });
    });
    const dialog = document.querySelector('dialog.confirm-dialog.is-danger')!;
    const buttons = [...dialog.querySelectorAll('button')];
    expect(buttons.map((b) => b.textContent)).toEqual(['Cancel', 'Delete']);
    expect(document.activeElement).toBe(buttons[0]);
    expect(dialog.querySelector('.confirm-details')?.textContent).toContain('Slot preferences that will be cleared: 2');
    act(() => (dialog as HTMLDialogElement).close());
    await expect(answer).resolves.toBe(false);
  });

  it('answers true from the confirm button', async () => {
    let confirm!: Confirm;
    function Grab() {
      confirm = useConfirm();
      return null;
    }
    render(withProviders(<Grab />));
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({ title: 'Go on?' });
    });
    const ok = [...document.querySelectorAll('dialog.confirm-dialog button')].find((b) => b.textContent === 'Confirm')!;
    fireEvent.click(ok);
    await expect(answer).resolves.toBe(true);
  });

  it('fails outside its provider', () => {
    function Lonely() {
      useConfirm();
      return null;
    }
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Lonely />)).toThrow('useConfirm must be used inside <ConfirmProvider>');
    vi.restoreAllMocks();
  });
});

describe('Modal', () => {
  it('ignores backdrop clicks and Escape with preventClose', () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} preventClose>
        <p>body</p>
      </Modal>,
    );
    const dialog = document.querySelector('dialog')!;
    fireEvent.click(dialog);
    const cancel = new Event('cancel', { cancelable: true });
    dialog.dispatchEvent(cancel);
    expect(cancel.defaultPrevented).toBe(true);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('reopening during the exit delay keeps the dialog open', () => {
    vi.useFakeTimers();
    function Harness({ open }: { open: boolean }) {
      return (
        <Modal open={open} onClose={() => {}} exitMs={170}>
          <p>body</p>
        </Modal>
      );
    }
    const view = render(<Harness open />);
    view.rerender(<Harness open={false} />);
    expect(document.querySelector('dialog')?.classList.contains('is-closing')).toBe(true);
    view.rerender(<Harness open />);
    act(() => void vi.advanceTimersByTime(500));
    const dialog = document.querySelector('dialog')!;
    expect(dialog.open).toBe(true);
    expect(dialog.classList.contains('is-closing')).toBe(false);
    vi.useRealTimers();
  });
});
