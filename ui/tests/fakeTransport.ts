import { Channel } from '../src/ipc/channel';
import { browserShell } from '../src/ipc/browserShell';
import type { Transport } from '../src/ipc/transport';

export interface Call {
  command: string;
  args: Record<string, unknown>;
}

type Handler = (args: Record<string, unknown>) => unknown;

/** A transport whose commands answer from handlers; a handler may return a promise to hold its reply back. */
export function fakeTransport(handlers: Record<string, Handler>) {
  const calls: Call[] = [];
  let nextChannel = 1;
  const transport: Transport = {
    invoke: async (command, args) => {
      calls.push({ command, args });
      const handler = handlers[command];
      if (!handler) throw `Command ${command} not found`;
      return handler(args);
    },
    createChannel: async () => new Channel(nextChannel++),
    closeChannel: () => {},
    shell: browserShell,
  };
  return { transport, calls, commands: () => calls.map((call) => call.command) };
}

export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
