import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import './modal.css';

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  className?: string;
  preventClose?: boolean;
  exitMs?: number;
  children?: ReactNode;
}

/** A modal on the native dialog element: top layer, backdrop, focus moved inside. */
export function Modal({ open, onClose, className, preventClose = false, exitMs = 0, children }: ModalProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const [mounted, setMounted] = useState(open);
  const [closing, setClosing] = useState(false);
  const exitTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  if (open && !mounted) setMounted(true);

  useLayoutEffect(() => {
    const element = dialog.current;
    if (!mounted || !element) return;
    if (exitTimer.current !== null) {
      clearTimeout(exitTimer.current);
      exitTimer.current = null;
    }
    if (open) {
      if (!element.open) {
        try {
          element.showModal();
        } catch {
          element.setAttribute('open', '');
        }
      }
      setClosing(false);
      return;
    }
    const finish = () => {
      if (element.open) element.close();
      setClosing(false);
      setMounted(false);
    };
    if (!element.open) {
      setMounted(false);
    } else if (exitMs > 0) {
      setClosing(true);
      exitTimer.current = setTimeout(() => {
        exitTimer.current = null;
        finish();
      }, exitMs);
    } else {
      finish();
    }
  }, [open, mounted, exitMs]);

  useEffect(
    () => () => {
      if (exitTimer.current !== null) clearTimeout(exitTimer.current);
    },
    [],
  );

  if (!mounted) return null;
  const classes = ['modal', className, closing ? 'is-closing' : null].filter(Boolean).join(' ');
  return (
    <dialog
      ref={dialog}
      className={classes}
      onClick={(event) => {
        if (event.target === event.currentTarget && !preventClose) onClose();
      }}
      onCancel={(event) => {
        if (preventClose) event.preventDefault();
      }}
      onClose={() => onClose()}
    >
      {children}
    </dialog>
  );
}
