import type { ShellServices } from './transport';

/** A browser tab has none of the desktop shell's services: each one does nothing. */
export const browserShell: ShellServices = {
  inDesktopShell: false,
  showWindow: () => Promise.resolve(),
  setWindowTheme: () => Promise.resolve(),
  setWindowBackground: () => Promise.resolve(),
  pickFolder: () => Promise.resolve(null),
};
