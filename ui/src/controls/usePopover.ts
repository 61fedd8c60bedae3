import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { popoverPosition } from './popoverPosition';
import { useDismiss } from './useDismiss';

export const POPOVER_WIDTH = 300;
export const POPOVER_LIST_MAX = 320;

/** The nearest open modal dialog around an element, where its popovers must render to show above it. */
export function popoverHost(element: Element | null): HTMLElement {
  return (element?.closest('dialog') as HTMLElement | null) ?? document.body;
}

/**
 * Open state, closing on an outside press, a scroll, a resize or Escape, and placement of a popover
 * anchored to a trigger. `layoutKey` changes whenever the popover's content size may change.
 */
export function usePopover(onClosed: () => void, layoutKey: unknown) {
  const [open, setOpen] = useState(false);
  const [position, setPosition] = useState<{ top: number; left: number; maxHeight: number } | null>(null);
  const trigger = useRef<HTMLElement | null>(null);
  const popover = useRef<HTMLDivElement | null>(null);
  const closedRef = useRef(onClosed);
  closedRef.current = onClosed;

  const close = useCallback(() => {
    setOpen(false);
    setPosition(null);
    closedRef.current();
  }, []);

  useDismiss(open, [trigger, popover], close);

  useLayoutEffect(() => {
    const element = popover.current;
    const anchor = trigger.current;
    if (!open || !element || !anchor) return;
    element.style.maxHeight = '';
    const natural = element.scrollHeight;
    const rect = anchor.getBoundingClientRect();
    setPosition(popoverPosition(rect, natural, POPOVER_WIDTH, { width: window.innerWidth, height: window.innerHeight }));
  }, [open, layoutKey]);

  return { open, setOpen, close, trigger, popover, position };
}
