import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { SoftwareUpdatePanel } from '../src/pages/settings/SoftwareUpdatePanel';
import { UpdatePrompt } from '../src/updater/UpdatePrompt';
import { UpdaterProvider } from '../src/updater/UpdaterProvider';
import type { DownloadListener, UpdaterService } from '../src/updater/updaterService';

function service(background: boolean, failedStart: string | null = null): UpdaterService & { finishDownload: () => void } {
  let listener: DownloadListener | null = null;
  let finish: () => void = () => {};
  let checks = 0;
  return {
    version: async () => '2.2.0',
    // The start-up check finds nothing unless the test wants a background offer.
    check: async () => (checks++ === 0 && !background ? null : { version: '2.3.0', notes: 'Notes', date: null, handle: 1, failedStart }),
    download: async () => {},
    downloadAndInstall: (_, onEvent) =>
      new Promise<void>((resolve) => {
        listener = onEvent;
        onEvent({ event: 'Started', contentLength: null });
        onEvent({ event: 'Progress', chunkLength: 2048 });
        finish = resolve;
      }),
    install: async () => {},
    restart: async () => {},
    interceptClose: async () => {},
    destroyWindow: async () => {},
    finishDownload: () => {
      listener?.({ event: 'Finished' });
      finish();
    },
  };
}

function renderScreens(fake: UpdaterService) {
  localStorage.setItem('tessaryn.language', 'en');
  return render(
    <I18nProvider>
      <ToastProvider>
        <UpdaterProvider service={fake}>
          <UpdatePrompt />
          <SoftwareUpdatePanel />
        </UpdaterProvider>
      </ToastProvider>
    </I18nProvider>,
  );
}

// Rendering whole pages is slow on a loaded machine.
describe('the updater screens', { timeout: 30_000 }, () => {
  it('a background offer opens the prompt, which Escape does not close', async () => {
    renderScreens(service(true));
    expect(await screen.findByText('Tessaryn v2.3.0')).toBeTruthy();
    expect(screen.getByText("You're on v2.2.0")).toBeTruthy();
    const dialog = document.querySelector('dialog.update-prompt')!;
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    expect(dialog.hasAttribute('open')).toBe(true);
  });

  it('a version taken back at its start opens the prompt with why, "Try again" and "Close"', async () => {
    renderScreens(service(true, 'version 2.3.0 could not start, so the earlier version is back in place'));
    expect(await screen.findByText("Couldn't install the update")).toBeTruthy();
    expect(screen.getByText('version 2.3.0 could not start, so the earlier version is back in place')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Try again' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Close' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Download & restart now' })).toBeNull();
  });

  it('a check from the settings panel offers both choices; downloading shows only the status and the bar', async () => {
    const fake = service(false);
    renderScreens(fake);
    await screen.findByText("You're on the latest version.");
    expect(screen.getByText('v2.2.0')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Check for updates' })));
    expect(screen.getByText('Version 2.3.0 is available to install.')).toBeTruthy();
    expect(document.querySelector('dialog.update-prompt')).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Download & restart' })));
    expect(screen.getByText('Downloading the update…')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
    expect(document.querySelector('.update-progress-track.is-indeterminate')).not.toBeNull();
    expect(document.querySelector('.update-progress-meta')!.textContent).toBe('2 KB');
    await act(async () => fake.finishDownload());
    expect(screen.getByText('Installing — Tessaryn will restart…')).toBeTruthy();
  });
});
