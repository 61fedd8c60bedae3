import { browserShell } from './browserShell';
import { createDesktopTransport, desktopBridgePresent } from './desktopBridge';
import { createHttpTransport } from './httpTransport';
import type { Transport } from './transport';

/** A transport that refuses every call: for pages loaded without either core. */
function unavailableTransport(reason: string): Transport {
  const fail = () => Promise.reject(reason);
  return {
    invoke: fail,
    createChannel: fail,
    closeChannel: () => {},
    shell: browserShell,
  };
}

export function defaultTransport(): Transport {
  if (typeof window === 'undefined') return unavailableTransport('no page');
  if (desktopBridgePresent(window)) return createDesktopTransport(window);
  return createHttpTransport(window);
}

/** The transport this page picked at start: the desktop bridge or the loopback server. */
export const pageTransport = defaultTransport();
