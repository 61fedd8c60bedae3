import { fakeTransport } from './fakeTransport';

export type Handler = (args: Record<string, unknown>) => unknown;

// The commands the mocked `api` answers; each test installs its own.
const live: { handlers: Record<string, Handler> } = { handlers: {} };

export function installHandlers(handlers: Record<string, Handler>): void {
  live.handlers = handlers;
}

/** The module `src/ipc/api` with its `api` answering from the installed handlers; for `vi.mock`. */
export async function mockedApiModule(original: typeof import('../src/ipc/api')) {
  const handlers = new Proxy({}, { get: (_target, name: string) => live.handlers[name] });
  const { transport } = fakeTransport(handlers);
  return { ...original, api: new original.ApiClient(transport), pageTransport: transport };
}
