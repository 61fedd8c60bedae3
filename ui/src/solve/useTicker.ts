import { useEffect, useState } from 'react';

/** Re-renders the caller every `intervalMs` while `active`, and returns the current time. */
export function useTicker(active: boolean, intervalMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!active) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), intervalMs);
    return () => clearInterval(timer);
  }, [active, intervalMs]);
  return now;
}

/** Whole seconds since `startedAt`, never negative; 0 without a start. */
export function secondsSince(startedAt: number | null, now: number): number {
  return startedAt === null ? 0 : Math.max(0, (now - startedAt) / 1000);
}
