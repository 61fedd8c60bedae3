import type { Transport } from '../ipc/transport';
import type { DownloadEvent, DownloadListener, UpdateOffer, UpdaterService } from './updaterService';

// The shell's updater commands: "shell:app_version" answers the version text;
// "shell:updater_check" answers null or {version, notes, date, handle};
// "shell:updater_download" and "shell:updater_download_and_install" take {handle, channel}
// and send the download events on the channel; "shell:updater_install" takes {handle};
// "shell:process_restart"; "shell:window_intercept_close" {channel} makes the shell cancel
// every close request of the window and send {"event": "CloseRequested"} instead, after
// which the page ends the program with "shell:window_destroy".

interface CheckAnswer {
  version: string;
  notes?: string | null;
  date?: string | null;
  handle?: unknown;
}

export function desktopUpdaterService(transport: Transport): UpdaterService {
  const call = (command: string, args: Record<string, unknown> = {}) => transport.invoke(command, args);

  const withEvents = async (command: string, offer: UpdateOffer, onEvent: DownloadListener) => {
    const channel = await transport.createChannel();
    channel.onmessage = (message) => onEvent(message as DownloadEvent);
    try {
      await call(command, { handle: offer.handle, channel });
    } finally {
      transport.closeChannel(channel);
    }
  };

  return {
    version: async () => String(await call('shell:app_version')),
    check: async () => {
      const answer = (await call('shell:updater_check')) as CheckAnswer | null;
      if (!answer) return null;
      return { version: answer.version, notes: answer.notes ?? null, date: answer.date ?? null, handle: answer.handle ?? null };
    },
    download: (offer, onEvent) => withEvents('shell:updater_download', offer, onEvent),
    downloadAndInstall: (offer, onEvent) => withEvents('shell:updater_download_and_install', offer, onEvent),
    install: async (offer) => void (await call('shell:updater_install', { handle: offer.handle })),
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
      await call('shell:window_intercept_close', { channel });
    },
  };
}
