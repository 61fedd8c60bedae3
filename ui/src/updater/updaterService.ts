/**
 * An update the desktop shell's updater offers; `handle` is whatever the shell needs back to
 * fetch it. `failedStart` says why this version was taken back at its start, the first time
 * it is offered after.
 */
export interface UpdateOffer {
  version: string;
  notes: string | null;
  date: string | null;
  handle: unknown;
  failedStart?: string | null;
}

export type DownloadEvent =
  | { event: 'Started'; contentLength: number | null }
  | { event: 'Progress'; chunkLength: number }
  | { event: 'Finished' };

export type DownloadListener = (event: DownloadEvent) => void;

/**
 * Called when the user asks to close the window. Resolves true when it has taken
 * the close over (the window is then destroyed by whoever took it), false to let it go ahead.
 */
export type CloseListener = () => Promise<boolean>;

/** The desktop shell's updater, version query, process restart and window close. */
export interface UpdaterService {
  version(): Promise<string>;
  check(): Promise<UpdateOffer | null>;
  download(offer: UpdateOffer, onEvent: DownloadListener): Promise<void>;
  install(offer: UpdateOffer): Promise<void>;
  downloadAndInstall(offer: UpdateOffer, onEvent: DownloadListener): Promise<void>;
  restart(): Promise<void>;
  interceptClose(listener: CloseListener): Promise<void>;
  destroyWindow(): Promise<void>;
}
