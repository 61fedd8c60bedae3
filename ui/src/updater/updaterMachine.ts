import type { TextKey } from '../i18n/language';
import type { DownloadEvent, UpdateOffer, UpdaterService } from './updaterService';

export type UpdaterPhase = 'idle' | 'checking' | 'available' | 'uptodate' | 'downloading' | 'installing' | 'ready' | 'error';

export type CheckResult = 'unsupported' | 'available' | 'uptodate' | 'error';

export interface UpdaterState {
  supported: boolean;
  phase: UpdaterPhase;
  currentVersion: string;
  newVersion: string | null;
  notes: string | null;
  downloaded: number;
  total: number | null;
  error: string | null;
  promptOpen: boolean;
}

export interface UpdaterNotices {
  info(key: TextKey): void;
  success(key: TextKey): void;
  error(key: TextKey): void;
}

export interface UpdaterLog {
  warn(...parts: unknown[]): void;
  error(...parts: unknown[]): void;
}

export const initialUpdaterState = (supported: boolean): UpdaterState => ({
  supported,
  phase: 'idle',
  currentVersion: '',
  newVersion: null,
  notes: null,
  downloaded: 0,
  total: null,
  error: null,
  promptOpen: false,
});

export function failureMessage(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (failure && typeof failure === 'object' && typeof (failure as { message?: unknown }).message === 'string') {
    return (failure as { message: string }).message;
  }
  return String(failure);
}

const trimmedNotes = (notes: string | null) => {
  const trimmed = notes?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
};

/**
 * The updater's state and flows over the shell's updater service; without a
 * service (outside the desktop shell) nothing is ever called.
 */
export class UpdaterMachine {
  private current: UpdaterState;
  private readonly listeners = new Set<() => void>();
  private offer: UpdateOffer | null = null;
  private downloadedForClose = false;
  private closeIntercepted = false;
  private installingOnClose = false;
  private startedCheck = false;

  constructor(
    private readonly service: UpdaterService | null,
    private readonly notices: UpdaterNotices,
    private readonly log: UpdaterLog = console,
  ) {
    this.current = initialUpdaterState(service !== null);
  }

  get state(): UpdaterState {
    return this.current;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(change: Partial<UpdaterState>): void {
    this.current = { ...this.current, ...change };
    for (const listener of this.listeners) listener();
  }

  /**
   * Reads the version and, the first time only, checks in the background; the
   * returned function drops a version answer that arrives later.
   */
  start(): () => void {
    const service = this.service;
    if (!service) return () => {};
    let live = true;
    service.version().then(
      (version) => {
        if (live) this.set({ currentVersion: version });
      },
      () => {},
    );
    if (!this.startedCheck) {
      this.startedCheck = true;
      void this.check({ background: true });
    }
    return () => {
      live = false;
    };
  }

  check = async ({ background = false }: { background?: boolean } = {}): Promise<CheckResult> => {
    const service = this.service;
    if (!service) return 'unsupported';
    this.set({ error: null, phase: 'checking' });
    try {
      const offer = await service.check();
      if (offer) {
        this.offer = offer;
        this.downloadedForClose = false;
        const opened = background ? { promptOpen: true } : {};
        if (offer.failedStart) {
          // Taken back at its start: not offered again at once; "Try again" installs it anew.
          this.set({ newVersion: offer.version, notes: trimmedNotes(offer.notes), error: offer.failedStart, phase: 'error', ...opened });
          return 'error';
        }
        this.set({ newVersion: offer.version, notes: trimmedNotes(offer.notes), phase: 'available', ...opened });
        return 'available';
      }
      this.offer = null;
      this.set({ newVersion: null, notes: null, phase: 'uptodate' });
      return 'uptodate';
    } catch (failure) {
      this.log.warn(`[updater] could not reach the update endpoint (background=${background}):`, failure);
      this.set({ error: failureMessage(failure), phase: 'error' });
      return 'error';
    }
  };

  private progress(onFinished: () => void) {
    return (event: DownloadEvent) => {
      if (event.event === 'Started') this.set({ downloaded: 0, total: event.contentLength ?? null, phase: 'downloading' });
      else if (event.event === 'Progress') this.set({ downloaded: this.current.downloaded + event.chunkLength });
      else onFinished();
    };
  }

  installAndRestart = async (): Promise<void> => {
    const service = this.service;
    const offer = this.offer;
    if (!service || !offer) return;
    this.set({ error: null });
    try {
      if (this.downloadedForClose) {
        this.set({ phase: 'installing' });
        await service.install(offer);
      } else {
        this.set({ phase: 'downloading' });
        await service.downloadAndInstall(offer, this.progress(() => this.set({ phase: 'installing' })));
      }
      this.set({ phase: 'installing' });
      await service.restart();
    } catch (failure) {
      this.set({ error: failureMessage(failure), phase: 'error' });
    }
  };

  installOnQuit = async (): Promise<void> => {
    const service = this.service;
    const offer = this.offer;
    if (!service || !offer) return;
    this.set({ error: null, promptOpen: false });
    this.notices.info('update.bgDownloading');
    try {
      this.set({ phase: 'downloading' });
      await service.download(offer, this.progress(() => {}));
      this.downloadedForClose = true;
      await this.interceptClose(service);
      this.set({ phase: 'ready' });
      this.notices.success('update.bgReady');
    } catch (failure) {
      this.set({ error: failureMessage(failure), phase: 'error' });
      this.notices.error('update.bgFailed');
    }
  };

  dismissPrompt = (): void => this.set({ promptOpen: false });

  private async interceptClose(service: UpdaterService): Promise<void> {
    if (this.closeIntercepted) return;
    this.closeIntercepted = true;
    try {
      await service.interceptClose(() => this.closeRequested(service));
    } catch (failure) {
      this.closeIntercepted = false;
      throw failure;
    }
  }

  /** Installs a downloaded update before the window goes; the program ends either way. */
  private async closeRequested(service: UpdaterService): Promise<boolean> {
    const offer = this.offer;
    if (!offer || !this.downloadedForClose || this.installingOnClose) return false;
    this.installingOnClose = true;
    try {
      await service.install(offer);
    } catch (failure) {
      this.installingOnClose = false;
      this.log.error('[updater] the downloaded update could not be installed on close:', failure);
    }
    await service.destroyWindow();
    return true;
  }
}
