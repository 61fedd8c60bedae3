import { useCallback, useState } from 'react';

/** A dialog's subject that stays at hand while the dialog plays its closing animation. */
export function useClosable<T>(): { value: T | null; open: boolean; show: (value: T) => void; update: (value: T) => void; close: () => void } {
  const [state, setState] = useState<{ value: T | null; open: boolean }>({ value: null, open: false });
  const show = useCallback((value: T) => setState({ value, open: true }), []);
  const update = useCallback((value: T) => setState((s) => ({ ...s, value })), []);
  const close = useCallback(() => setState((s) => ({ ...s, open: false })), []);
  return { value: state.value, open: state.open, show, update, close };
}
