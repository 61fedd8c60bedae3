import { Channel, ChannelRegistry } from './channel';
import type { ShellServices, Transport } from './transport';

// The page side of the desktop shell's bridge. The page posts one JSON text per
// call, {"id", "cmd", "args"}, to the script message handler "tessaryn"; the shell
// answers by calling window.__tessaryn.resolve(id, value) or .reject(id, error)
// exactly once, and delivers channel messages with window.__tessaryn.message(N, m).
// The shell's own services use command names beginning with "shell:".

interface MessageHandler {
  postMessage(message: string): void;
}

interface BridgeWindow {
  webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  __tessaryn?: BridgeReplies;
}

interface BridgeReplies {
  resolve(id: number, value: unknown): void;
  reject(id: number, error: unknown): void;
  message(channel: number, message: unknown): void;
}

export function desktopBridgePresent(win: Window): boolean {
  return Boolean((win as Window & BridgeWindow).webkit?.messageHandlers?.tessaryn);
}

export function createDesktopTransport(win: Window): Transport {
  const bridgeWindow = win as Window & BridgeWindow;
  const handler = bridgeWindow.webkit!.messageHandlers!.tessaryn!;
  const pending = new Map<number, { resolve: (v: unknown) => void; reject: (e: unknown) => void }>();
  const channels = new ChannelRegistry();
  let nextCallId = 1;
  let nextChannelId = 1;

  bridgeWindow.__tessaryn = {
    resolve(id, value) {
      const call = pending.get(id);
      pending.delete(id);
      call?.resolve(value);
    },
    reject(id, error) {
      const call = pending.get(id);
      pending.delete(id);
      call?.reject(error);
    },
    message(channel, message) {
      channels.deliver(channel, message);
    },
  };

  const invoke = (command: string, args: Record<string, unknown>): Promise<unknown> =>
    new Promise((resolve, reject) => {
      const id = nextCallId++;
      pending.set(id, { resolve, reject });
      try {
        handler.postMessage(JSON.stringify({ id, cmd: command, args }));
      } catch (error) {
        pending.delete(id);
        reject(error instanceof Error ? error.message : String(error));
      }
    });

  const shell: ShellServices = {
    inDesktopShell: true,
    showWindow: () => invoke('shell:window_show', {}).then(() => undefined),
    setWindowTheme: (theme) => invoke('shell:window_set_theme', { theme }).then(() => undefined),
    setWindowBackground: (color) =>
      invoke('shell:window_set_background_color', color).then(() => undefined),
    pickFolder: (title) =>
      invoke('shell:dialog_open_folder', { title }).then((path) => (typeof path === 'string' ? path : null)),
  };

  return {
    invoke,
    createChannel: () => {
      const channel = new Channel(nextChannelId++);
      channels.add(channel);
      return Promise.resolve(channel);
    },
    closeChannel: (channel) => channels.remove(channel),
    shell,
  };
}
