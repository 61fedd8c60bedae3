import { useCallback, useEffect, useRef, useState } from 'react';

export const WAVE_GAP_MS = 480;
export const WAVE_LIFE_MS = 1100;

/**
 * One gold wave per batch of new solutions, at most one every `WAVE_GAP_MS`; a batch that comes
 * sooner waits for the gap in a single pending retry.
 */
export function useGoldWaves(solutions: number, active: boolean): number[] {
  const [waves, setWaves] = useState<number[]>([]);
  const lastAt = useRef(Number.NEGATIVE_INFINITY);
  const lastCount = useRef(0);
  const latestCount = useRef(solutions);
  const pending = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const nextId = useRef(0);
  const fading = useRef(new Set<ReturnType<typeof setTimeout>>());
  latestCount.current = solutions;

  const cancelPending = useCallback(() => {
    if (pending.current !== undefined) clearTimeout(pending.current);
    pending.current = undefined;
  }, []);

  const attempt = useCallback(() => {
    pending.current = undefined;
    const count = latestCount.current;
    if (count <= lastCount.current) return;
    const now = Date.now();
    const since = now - lastAt.current;
    if (since >= WAVE_GAP_MS) {
      lastAt.current = now;
      lastCount.current = count;
      const id = nextId.current++;
      setWaves((list) => [...list, id]);
      const fade = setTimeout(() => {
        fading.current.delete(fade);
        setWaves((list) => list.filter((wave) => wave !== id));
      }, WAVE_LIFE_MS);
      fading.current.add(fade);
      return;
    }
    cancelPending();
    pending.current = setTimeout(attempt, WAVE_GAP_MS - since);
  }, [cancelPending]);

  useEffect(() => {
    if (active) attempt();
  }, [active, solutions, attempt]);

  useEffect(() => {
    if (!active) cancelPending();
    return cancelPending;
  }, [active, cancelPending]);

  // A wave that is still fading must not fire into an unmounted page.
  useEffect(() => {
    const timers = fading.current;
    return () => {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    };
  }, []);

  return waves;
}
