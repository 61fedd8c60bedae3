import { useCallback, useRef } from 'react';

/**
 * A form's submission (or a button's that starts one change), one at a time: a submit while the
 * last one is still being answered (the second click of a double click, Enter pressed twice) is
 * dropped, so that one gesture makes one change. The returned function runs `submission` and
 * resolves once it has.
 */
export function useSubmitOnce(): (submission: () => unknown) => Promise<void> {
  const pending = useRef(false);
  return useCallback(async (submission: () => unknown) => {
    if (pending.current) return;
    pending.current = true;
    try {
      await submission();
    } finally {
      pending.current = false;
    }
  }, []);
}
