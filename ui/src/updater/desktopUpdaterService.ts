import type { Transport } from '../ipc/transport';
import type { DownloadEvent, DownloadListener, UpdaterService } from './updaterService';

// The shell's updater keeps the update it offered: "shell:updater_check" answers null or
// {version, currentVersion, notes, date, failedStart}; "shell:updater_download" and
// "shell:updater_download_and_install" take {onEvent: channel} and send
// {"event", "data"} on it; "shell:updater_install" installs what was downloaded.
// "shell:window_intercept_close" {onCloseRequested: channel} makes every close of the
// window send {"event": "closeRequested"} and wait for the page to destroy the window.

interface CheckAnswer {
  version: string;
  notes?: string | null;
  date?: string | null;
  failedStart?: string | null;
}

interface ShellDownloadEvent {
  event: string;
  data?: { contentLength?: number | null; chunkLength?: number };
}

export function toDownloadEvent(message: ShellDownloadEvent): DownloadEvent | null {
  switch (message.event) {
    case 'Started':
      return { event: 'Started', contentLength: message.data?.contentLength ?? null };
    case 'Progress':
      return { event: 'Progress', chunkLength: message.data?.chunkLength ?? 0 };
    case 'Finished':
      return { event: 'Finished' };
    default:
      return null;
  }
}

export function desktopUpdaterService(transport: Transport): UpdaterService {
  const call = (command: string, args: Record<string, unknown> = {}) => transport.invoke(command, args);

  const withEvents = async (command: string, onEvent: DownloadListener) => {
    const channel = await transport.createChannel();
    channel.onmessage = (message) => {
      const event = toDownloadEvent(message as ShellDownloadEvent);
      if (event) onEvent(event);
    };
    try {
      await call(command, { onEvent: channel });
    } finally {
      transport.closeChannel(channel);
    }
  };

  return {
    version: async () => String(await call('shell:app_version')),
    check: async () => {
      const answer = (await call('shell:updater_check')) as CheckAnswer | null;
      if (!answer) return null;
      return { version: answer.version, notes: answer.notes ?? null, date: answer.date ?? null, handle: null, failedStart: answer.failedStart ?? null };
    },
    download: (_, onEvent) => withEvents('shell:updater_download', onEvent),
    downloadAndInstall: (_, onEvent) => withEvents('shell:updater_download_and_install', onEvent),
    install: async () => void (await call('shell:updater_install')),
    restart: async () => void (await call('shell:process_restart')),
    destroyWindow: async () => void (await call('shell:window_destroy')),
    interceptClose: async (listener) => {
      // Lives as long as the program: the interception is registered once per run.
      const channel = await transport.createChannel();
      channel.onmessage = () => {
        void listener().then((taken) => {
          if (!taken) void call('shell:window_destroy');
        });
      };
      await call('shell:window_intercept_close', { onCloseRequested: channel });
    },
  };
}
