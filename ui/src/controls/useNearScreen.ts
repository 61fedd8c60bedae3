import { useEffect, useState, type RefObject } from 'react';

// How far beyond the scrolled content's visible part an element counts as near the screen.
const NEAR_MARGIN = '1200px 0px';

/**
 * Whether `target` has come near the visible part of the page's scrolled content since
 * `watching` last turned on; it stays so while `watching` holds. Without an
 * IntersectionObserver (tests in jsdom) everything is near.
 */
export function useNearScreen(target: RefObject<Element | null>, watching: boolean): boolean {
  const observable = typeof IntersectionObserver !== 'undefined';
  const [near, setNear] = useState(!observable);
  useEffect(() => {
    if (!observable) return;
    if (!watching) {
      setNear(false);
      return;
    }
    if (near) return;
    const element = target.current;
    if (!element) return;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && setNear(true), {
      root: element.closest('.app-content'),
      rootMargin: NEAR_MARGIN,
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [observable, near, watching, target]);
  return near;
}
