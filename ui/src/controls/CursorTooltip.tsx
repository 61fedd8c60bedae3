import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { popoverHost } from './usePopover';
import './cursorTooltip.css';

const OFFSET = 14;
const MARGIN = 8;

export interface TooltipHandlers {
  onMouseEnter: (event: MouseEvent<Element>) => void;
  onMouseMove: (event: MouseEvent<Element>) => void;
  onMouseLeave: () => void;
}

export type TooltipBind = (text: string) => TooltipHandlers;

/** Where the tooltip goes for a pointer position: to its right, else its left, kept inside the window. */
export function tooltipPlacement(
  pointer: { x: number; y: number },
  size: { width: number; height: number },
  viewport: { width: number; height: number },
): { x: number; y: number } {
  let x = pointer.x + OFFSET;
  if (x + size.width > viewport.width - MARGIN) x = pointer.x - OFFSET - size.width;
  x = Math.max(MARGIN, Math.min(x, viewport.width - size.width - MARGIN));
  const y = Math.max(MARGIN, Math.min(pointer.y - size.height / 2, viewport.height - size.height - MARGIN));
  return { x: Math.round(x), y: Math.round(y) };
}

export function useCursorTooltip(): { bind: TooltipBind; tooltip: ReactNode } {
  const [shown, setShown] = useState<{ text: string; host: HTMLElement } | null>(null);
  const [placed, setPlaced] = useState(false);
  const element = useRef<HTMLDivElement>(null);
  const pointer = useRef({ x: 0, y: 0 });
  const size = useRef({ width: 0, height: 0 });
  const frame = useRef(0);

  const place = useCallback(() => {
    frame.current = 0;
    const tip = element.current;
    if (!tip) return;
    const { x, y } = tooltipPlacement(pointer.current, size.current, { width: window.innerWidth, height: window.innerHeight });
    tip.style.transform = `translate(${x}px, ${y}px)`;
  }, []);

  useLayoutEffect(() => {
    const tip = element.current;
    if (!shown || !tip) return;
    size.current = { width: tip.offsetWidth, height: tip.offsetHeight };
    place();
    setPlaced(false);
    const raf = requestAnimationFrame(() => setPlaced(true));
    return () => cancelAnimationFrame(raf);
  }, [shown, place]);

  useEffect(() => () => cancelAnimationFrame(frame.current), []);

  const bind = useCallback<TooltipBind>(
    (text) => ({
      onMouseEnter: (event) => {
        pointer.current = { x: event.clientX, y: event.clientY };
        setShown({ text, host: popoverHost(event.currentTarget) });
      },
      onMouseMove: (event) => {
        pointer.current = { x: event.clientX, y: event.clientY };
        if (frame.current === 0) frame.current = requestAnimationFrame(place);
      },
      onMouseLeave: () => setShown(null),
    }),
    [place],
  );

  const tooltip = shown
    ? createPortal(
        <div ref={element} className={placed ? 'cursor-tooltip is-placed' : 'cursor-tooltip'} role="tooltip">
          {shown.text}
        </div>,
        shown.host,
      )
    : null;
  return { bind, tooltip };
}
