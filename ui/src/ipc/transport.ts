import type { Channel } from './channel';

export type WindowTheme = 'light' | 'dark' | null;

/** The desktop shell's own services that the page uses; a browser has none of them. */
export interface ShellServices {
  readonly inDesktopShell: boolean;
  showWindow(): Promise<void>;
  setWindowTheme(theme: WindowTheme): Promise<void>;
  setWindowBackground(color: { red: number; green: number; blue: number }): Promise<void>;
  /** The native folder picker: the chosen folder, or null when the user cancelled. */
  pickFolder(title: string): Promise<string | null>;
}

/** How the page reaches the core: the desktop bridge or the loopback HTTP server. */
export interface Transport {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  createChannel(): Promise<Channel>;
  closeChannel(channel: Channel): void;
  readonly shell: ShellServices;
}

/** Opens `count` channels for one call and closes them once it settles. */
export async function withChannels<T>(
  transport: Transport,
  count: number,
  body: (channels: Channel[]) => Promise<T>,
): Promise<T> {
  const channels: Channel[] = [];
  try {
    for (let i = 0; i < count; i++) channels.push(await transport.createChannel());
    return await body(channels);
  } finally {
    for (const channel of channels) transport.closeChannel(channel);
  }
}
