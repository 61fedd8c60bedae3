import { browserShell } from './browserShell';
import { Channel, ChannelRegistry } from './channel';
import type { Transport } from './transport';

// The loopback server of `tessaryn --serve`: POST /ipc/<command> with the page's
// token, channels from POST /ipc/channel, their messages on one event stream.

export const TOKEN_STORAGE_KEY = 'tessaryn.token';

/** Takes the token from the address once, keeps it in session storage, and drops it from the address. */
export function takePageToken(win: Window): string | null {
  const url = new URL(win.location.href);
  const fromAddress = url.searchParams.get('token');
  if (fromAddress) {
    try {
      win.sessionStorage.setItem(TOKEN_STORAGE_KEY, fromAddress);
    } catch {
      // Without session storage the token lives only in this page.
    }
    url.searchParams.delete('token');
    win.history.replaceState(win.history.state, '', url.pathname + url.search + url.hash);
    return fromAddress;
  }
  try {
    return win.sessionStorage.getItem(TOKEN_STORAGE_KEY);
  } catch {
    return null;
  }
}

async function readReply(response: Response): Promise<unknown> {
  const text = await response.text();
  if (text === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

export function createHttpTransport(win: Window): Transport {
  const token = takePageToken(win);
  const channels = new ChannelRegistry();
  let events: Promise<EventSource> | null = null;

  const post = async (path: string, body: unknown): Promise<unknown> => {
    if (!token) throw 'no access token: open the address that tessaryn --serve printed';
    let response: Response;
    try {
      response = await win.fetch(path, {
        method: 'POST',
        headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
      });
    } catch (error) {
      throw error instanceof Error ? error.message : String(error);
    }
    const reply = await readReply(response);
    if (response.ok) return reply;
    // A page kept open across a restart of the program holds the token of the one before.
    if (response.status === 401) throw 'unauthorized: this page\'s access token is not the running program\'s; open the address that tessaryn --serve printed';
    throw reply ?? `HTTP ${response.status}`;
  };

  const openEvents = (): Promise<EventSource> => {
    events ??= new Promise<EventSource>((resolve, reject) => {
      const source = new EventSource(`/ipc/events?token=${encodeURIComponent(token ?? '')}`);
      source.onmessage = (event: MessageEvent<string>) => {
        const data = JSON.parse(event.data) as { channel: number; message: unknown };
        channels.deliver(data.channel, data.message);
      };
      source.onopen = () => resolve(source);
      source.onerror = () => {
        if (source.readyState === EventSource.CLOSED) {
          events = null;
          reject('event stream closed');
        }
      };
    });
    return events;
  };

  return {
    invoke: (command, args) => post(`/ipc/${encodeURIComponent(command)}`, args),
    createChannel: async () => {
      await openEvents();
      const reply = (await post('/ipc/channel', {})) as { channel: number };
      const channel = new Channel(reply.channel);
      channels.add(channel);
      return channel;
    },
    closeChannel: (channel) => channels.remove(channel),
    shell: browserShell,
  };
}
