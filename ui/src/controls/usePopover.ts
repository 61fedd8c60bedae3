import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { popoverPosition } from './popoverPosition';

export const POPOVER_WIDTH = 300;
export const POPOVER_LIST_MAX = 320;

/** The nearest open modal dialog around an element, where its popovers must render to show above it. */
export function popoverHost(element: Element | null): HTMLElement {
  return (element?.closest('dialog') as HTMLElement | null) ?? document.body;
}

/**
 * Open state, outside-press / scroll / resize closing, and placement of a popover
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

  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (trigger.current?.contains(target) || popover.current?.contains(target));
    const onPress = (event: MouseEvent) => {
      if (!inside(event.target)) close();
    };
    const onScroll = (event: Event) => {
      if (!(event.target instanceof Node && popover.current?.contains(event.target))) close();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('scroll', onScroll, true);
    window.addEventListener('resize', close);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('scroll', onScroll, true);
      window.removeEventListener('resize', close);
    };
  }, [open, close]);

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
