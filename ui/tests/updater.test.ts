import { describe, expect, it, vi } from 'vitest';
import { formatBytes, progressPercent } from '../src/updater/formatBytes';
import { UpdaterMachine } from '../src/updater/updaterMachine';
import type { CloseListener, DownloadListener, UpdateOffer, UpdaterService } from '../src/updater/updaterService';
import { updateStatusLine } from '../src/pages/settings/SoftwareUpdatePanel';
import { toDownloadEvent } from '../src/updater/desktopUpdaterService';

const offer: UpdateOffer = { version: '2.3.0', notes: '  Faster solving.\n', date: null, handle: 7 };

function fakeService(overrides: Partial<UpdaterService> = {}) {
  const calls: string[] = [];
  let closeListener: CloseListener | null = null;
  const events = (listener: DownloadListener) => {
    listener({ event: 'Started', contentLength: 5 * 1024 * 1024 });
    listener({ event: 'Progress', chunkLength: 1024 });
    listener({ event: 'Progress', chunkLength: 2048 });
    listener({ event: 'Finished' });
  };
  const service: UpdaterService = {
    version: async () => '2.2.0',
    check: async () => offer,
    download: async (_, listener) => {
      calls.push('download');
      events(listener);
    },
    downloadAndInstall: async (_, listener) => {
      calls.push('downloadAndInstall');
      events(listener);
    },
    install: async () => void calls.push('install'),
    restart: async () => void calls.push('restart'),
    interceptClose: async (listener) => {
      calls.push('interceptClose');
      closeListener = listener;
    },
    destroyWindow: async () => void calls.push('destroyWindow'),
    ...overrides,
  };
  return { service, calls, close: () => closeListener!() };
}

function machineWith(service: UpdaterService | null) {
  const notices: string[] = [];
  const log = { warn: vi.fn(), error: vi.fn() };
  const machine = new UpdaterMachine(
    service,
    { info: (key) => notices.push(`info ${key}`), success: (key) => notices.push(`success ${key}`), error: (key) => notices.push(`error ${key}`) },
    log,
  );
  const phases: string[] = [];
  machine.subscribe(() => {
    if (phases.at(-1) !== machine.state.phase) phases.push(machine.state.phase);
  });
  return { machine, notices, log, phases };
}

describe('the updater', () => {
  it('outside the desktop shell stays idle and answers "unsupported"', async () => {
    const { machine } = machineWith(null);
    machine.start();
    expect(await machine.check()).toBe('unsupported');
    expect(machine.state).toMatchObject({ supported: false, phase: 'idle' });
  });

  it('at start reads the version and a background check opens the prompt', async () => {
    const { service } = fakeService();
    const { machine } = machineWith(service);
    machine.start();
    await vi.waitFor(() => expect(machine.state.phase).toBe('available'));
    expect(machine.state).toMatchObject({ currentVersion: '2.2.0', newVersion: '2.3.0', notes: 'Faster solving.', promptOpen: true });
  });

  it('a check from the settings page does not open the prompt; no update means up to date', async () => {
    let answer: UpdateOffer | null = offer;
    const { service } = fakeService({ check: async () => answer });
    const { machine } = machineWith(service);
    expect(await machine.check()).toBe('available');
    expect(machine.state.promptOpen).toBe(false);
    answer = null;
    expect(await machine.check()).toBe('uptodate');
    expect(machine.state).toMatchObject({ phase: 'uptodate', newVersion: null, notes: null });
  });

  it('a failed check logs a warning and ends in "error" without prompt or toast', async () => {
    const { service } = fakeService({ check: () => Promise.reject(new Error('offline')) });
    const { machine, notices, log } = machineWith(service);
    expect(await machine.check({ background: true })).toBe('error');
    expect(machine.state).toMatchObject({ phase: 'error', error: 'offline', promptOpen: false });
    expect(notices).toEqual([]);
    expect(log.warn.mock.calls[0][0]).toBe('[updater] could not reach the update endpoint (background=true):');
  });

  it('a version taken back at its start shows why in the prompt and is installed again only on "Try again"', async () => {
    const failedStart = 'version 2.3.0 could not start, so the earlier version is back in place: it ended with status 127';
    const { service, calls } = fakeService({ check: async () => ({ ...offer, failedStart }) });
    const { machine, notices, log } = machineWith(service);
    expect(await machine.check({ background: true })).toBe('error');
    expect(machine.state).toMatchObject({ phase: 'error', error: failedStart, newVersion: '2.3.0', promptOpen: true });
    expect(notices).toEqual([]);
    expect(log.warn).not.toHaveBeenCalled();
    expect(calls).toEqual([]);
    await machine.installAndRestart();
    expect(calls).toEqual(['downloadAndInstall', 'restart']);
    expect(machine.state).toMatchObject({ phase: 'installing', error: null });
  });

  it('install and restart downloads, installs and restarts, counting the bytes', async () => {
    const { service, calls } = fakeService();
    const { machine, phases } = machineWith(service);
    await machine.check();
    await machine.installAndRestart();
    expect(calls).toEqual(['downloadAndInstall', 'restart']);
    expect(phases).toEqual(['checking', 'available', 'downloading', 'installing']);
    expect(machine.state).toMatchObject({ downloaded: 3072, total: 5 * 1024 * 1024 });
  });

  it('install on quit downloads, registers the close once, and then installs on close before ending', async () => {
    const { service, calls, close } = fakeService();
    const { machine, notices, phases } = machineWith(service);
    await machine.check({ background: true });
    await machine.installOnQuit();
    expect(machine.state).toMatchObject({ phase: 'ready', promptOpen: false });
    expect(notices).toEqual(['info update.bgDownloading', 'success update.bgReady']);
    expect(phases.slice(-2)).toEqual(['downloading', 'ready']);
    expect(await close()).toBe(true);
    expect(calls).toEqual(['download', 'interceptClose', 'install', 'destroyWindow']);
  });

  it('restart now after install on quit installs without downloading again', async () => {
    const { service, calls } = fakeService();
    const { machine } = machineWith(service);
    await machine.check();
    await machine.installOnQuit();
    await machine.installOnQuit();
    await machine.installAndRestart();
    expect(calls).toEqual(['download', 'interceptClose', 'download', 'install', 'restart']);
  });

  it('a failed install on close is logged and the program still ends', async () => {
    const { service, calls, close } = fakeService({ install: () => Promise.reject(new Error('disk full')) });
    const { machine, log } = machineWith(service);
    await machine.check();
    await machine.installOnQuit();
    expect(await close()).toBe(true);
    expect(log.error).toHaveBeenCalledOnce();
    expect(calls.at(-1)).toBe('destroyWindow');
  });

  it('a close without a downloaded update goes ahead', async () => {
    const { service, close } = fakeService();
    const { machine } = machineWith(service);
    await machine.check();
    await machine.installOnQuit();
    await machine.check();
    expect(await close()).toBe(false);
  });

  it('a failed download ends in "error" with its message and, in the background, an error toast', async () => {
    const { service } = fakeService({ download: () => Promise.reject('no space'), downloadAndInstall: () => Promise.reject({ message: 'bad signature' }) });
    const { machine, notices } = machineWith(service);
    await machine.check();
    await machine.installAndRestart();
    expect(machine.state).toMatchObject({ phase: 'error', error: 'bad signature' });
    await machine.installOnQuit();
    expect(machine.state).toMatchObject({ phase: 'error', error: 'no space' });
    expect(notices.at(-1)).toBe('error update.bgFailed');
  });

  it('does nothing to install without an update on offer', async () => {
    const { service, calls } = fakeService({ check: async () => null });
    const { machine } = machineWith(service);
    await machine.check();
    await machine.installAndRestart();
    await machine.installOnQuit();
    expect(calls).toEqual([]);
  });
});

describe('update figures', () => {
  it.each([
    [1023, '1023 B'],
    [2048, '2 KB'],
    [5_242_880, '5.0 MB'],
  ])('%i bytes read %s', (bytes, text) => expect(formatBytes(bytes)).toBe(text));

  it.each([
    [10, null, null],
    [10, 0, null],
    [50, 200, 25],
    [300, 200, 100],
  ])('%i of %s is %s per cent', (downloaded, total, percent) => expect(progressPercent(downloaded, total)).toBe(percent));

  it.each([
    ['idle', false, 'update.managedExternally'],
    ['idle', true, null],
    ['checking', true, null],
    ['error', true, null],
    ['available', true, 'update.availableStatus'],
    ['ready', true, 'update.readyStatus'],
  ] as const)('phase %s (supported %s) shows %s', (phase, supported, key) => {
    expect(updateStatusLine(phase, supported)?.key ?? null).toBe(key);
  });
});

describe('the shell\'s download events', () => {
  it.each([
    [{ event: 'Started', data: { contentLength: 5 } }, { event: 'Started', contentLength: 5 }],
    [{ event: 'Started', data: {} }, { event: 'Started', contentLength: null }],
    [{ event: 'Progress', data: { chunkLength: 512 } }, { event: 'Progress', chunkLength: 512 }],
    [{ event: 'Finished' }, { event: 'Finished' }],
    [{ event: 'Other' }, null],
  ])('%j reads as %j', (message, event) => expect(toDownloadEvent(message)).toEqual(event));
});
