import { useCallback, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';

export const FOCUS_FLASH_MS = 2000;

/** Scrolls to and flashes the element named by the address's "focus" parameter, once, then drops the parameter. */
export function useFocusTarget(): { focusId: string | null; focusRef: (element: HTMLElement | null) => void } {
  const location = useLocation();
  const navigate = useNavigate();
  const focusId = new URLSearchParams(location.search).get('focus');
  const handled = useRef(new Set<string>());
  const latest = useRef({ location, navigate });
  latest.current = { location, navigate };

  const focusRef = useCallback(
    (element: HTMLElement | null) => {
      if (!element || focusId === null || handled.current.has(focusId)) return;
      handled.current.add(focusId);
      element.scrollIntoView?.({ block: 'center' });
      element.classList.add('is-focus-flash');
      setTimeout(() => element.classList.remove('is-focus-flash'), FOCUS_FLASH_MS);
      setTimeout(() => {
        const { location: here, navigate: go } = latest.current;
        const params = new URLSearchParams(here.search);
        params.delete('focus');
        const search = params.toString();
        go({ pathname: here.pathname, search: search ? `?${search}` : '', hash: here.hash }, { replace: true });
      }, 0);
    },
    [focusId],
  );
  return { focusId, focusRef };
}
