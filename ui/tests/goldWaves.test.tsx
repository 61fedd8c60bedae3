import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { WAVE_GAP_MS, WAVE_LIFE_MS, useGoldWaves } from '../src/optimizer/useGoldWaves';

afterEach(() => vi.useRealTimers());

describe('gold waves', () => {
  it('lets a wave fade, spaces batches by the gap, and leaves no timer behind on unmount', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(10_000);
    const { result, rerender, unmount } = renderHook(({ solutions }) => useGoldWaves(solutions, true), { initialProps: { solutions: 1 } });
    expect(result.current).toEqual([0]);
    rerender({ solutions: 2 });
    expect(result.current).toEqual([0]);
    await act(async () => vi.advanceTimersByTimeAsync(WAVE_GAP_MS));
    expect(result.current).toEqual([0, 1]);
    await act(async () => vi.advanceTimersByTimeAsync(WAVE_LIFE_MS - WAVE_GAP_MS));
    expect(result.current).toEqual([1]);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
