import { pageTransport } from '../ipc/api';
import type { ShellServices } from '../ipc/transport';

export type ShowSource = 'ready' | 'failsafe';

/** Shows the window the desktop shell created hidden; a failed try leaves the next one free to retry. */
export function createShowMainWindow(loadShell: () => Promise<ShellServices>) {
  let guard = false;
  return async function showMainWindow(source: ShowSource): Promise<void> {
    if (guard) return;
    guard = true;
    try {
      const shell = await loadShell();
      await shell.showWindow();
      console.info(`[tessaryn] window shown via ${source}`);
    } catch (error) {
      console.warn(`[tessaryn] window show failed (${source}):`, error);
      guard = false;
    }
  };
}

export const showMainWindow = createShowMainWindow(async () => pageTransport.shell);
