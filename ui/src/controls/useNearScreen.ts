import { useEffect, useState, type RefObject } from 'react';

// How far beyond the scrolled content's visible part an element counts as near the screen.
const NEAR_MARGIN = '1200px 0px';

/**
 * Whether `target` has come near the visible part of the page's scrolled content since
 * `watching` first held; once it has, it stays so. Without an IntersectionObserver (tests in
 * jsdom) everything is near.
 */
export function useNearScreen(target: RefObject<Element | null>, watching: boolean): boolean {
  const [near, setNear] = useState(() => typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    if (near || !watching) return;
    const element = target.current;
    if (!element) return;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && setNear(true), {
      root: element.closest('.app-content'),
      rootMargin: NEAR_MARGIN,
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [near, watching, target]);
  return near;
}
