import { createContext, useContext, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { useToast } from '../feedback/ToastProvider';
import { translateNow } from '../i18n/language';
import { pageTransport } from '../ipc/api';
import { desktopUpdaterService } from './desktopUpdaterService';
import { UpdaterMachine, type CheckResult, type UpdaterState } from './updaterMachine';
import type { UpdaterService } from './updaterService';

export interface Updater extends UpdaterState {
  check: (options?: { background?: boolean }) => Promise<CheckResult>;
  installAndRestart: () => Promise<void>;
  installOnQuit: () => Promise<void>;
  dismissPrompt: () => void;
}

const UpdaterContext = createContext<Updater | null>(null);

const defaultService = (): UpdaterService | null => (pageTransport.shell.inDesktopShell ? desktopUpdaterService(pageTransport) : null);

export function UpdaterProvider({ children, service }: { children: ReactNode; service?: UpdaterService | null }) {
  const toast = useToast();
  // One machine for the provider's life.
  const [machine] = useState(
    () =>
      new UpdaterMachine(service === undefined ? defaultService() : service, {
        info: (key) => toast.info(translateNow(key)),
        success: (key) => toast.success(translateNow(key)),
        error: (key) => toast.error(translateNow(key)),
      }),
  );
  useEffect(() => machine.start(), [machine]);
  const state = useSyncExternalStore(machine.subscribe, () => machine.state);
  const value = useMemo<Updater>(
    () => ({
      ...state,
      check: machine.check,
      installAndRestart: machine.installAndRestart,
      installOnQuit: machine.installOnQuit,
      dismissPrompt: machine.dismissPrompt,
    }),
    [state, machine],
  );
  return <UpdaterContext.Provider value={value}>{children}</UpdaterContext.Provider>;
}

export function useUpdater(): Updater {
  const value = useContext(UpdaterContext);
  if (!value) throw new Error('useUpdater must be used inside <UpdaterProvider>');
  return value;
}
