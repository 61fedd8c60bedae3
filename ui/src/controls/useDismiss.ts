import { useEffect, useRef, type RefObject } from 'react';

/**
 * While `open`, closes a popover on a press outside `parts` (its trigger and its own box), a
 * scroll outside them that moves the trigger, a resize of the window, and Escape. Escape goes no
 * further: a dialog that holds the popover stays open, with what was typed in it, and focus goes
 * back to the first part (the trigger) rather than to the page's body.
 */
export function useDismiss(open: boolean, parts: readonly RefObject<HTMLElement | null>[], close: () => void) {
  const latest = useRef({ parts, close });
  latest.current = { parts, close };

  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && latest.current.parts.some((part) => part.current?.contains(target));
    const shut = () => latest.current.close();
    const triggerPlace = () => {
      const box = latest.current.parts[0]?.current?.getBoundingClientRect();
      return box ? { top: box.top, left: box.left } : null;
    };
    // A scroll's event comes a frame after the scroll: one that brought the trigger into view
    // just before its click would otherwise close the popover that click opened.
    const openedAt = triggerPlace();
    const onPress = (event: MouseEvent) => {
      if (!inside(event.target)) shut();
    };
    const onScroll = (event: Event) => {
      if (inside(event.target)) return;
      const now = triggerPlace();
      if (!openedAt || !now || now.top !== openedAt.top || now.left !== openedAt.left) shut();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      shut();
      latest.current.parts[0]?.current?.focus();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('scroll', onScroll, true);
    document.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', shut);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('scroll', onScroll, true);
      document.removeEventListener('keydown', onKey, true);
      window.removeEventListener('resize', shut);
    };
  }, [open]);
}
