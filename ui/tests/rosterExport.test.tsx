import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { setPageLanguage } from '../src/i18n/language';
import { ApiClient } from '../src/ipc/api';
import { browserShell } from '../src/ipc/browserShell';
import type { ShellServices } from '../src/ipc/transport';
import type { ExportSummary } from '../src/ipc/types';
import { useRosterExport } from '../src/results/useRosterExport';
import { fakeTransport } from './fakeTransport';
import { toastTexts } from './pageHarness';

setPageLanguage('en');

const desktop = (pickFolder: ShellServices['pickFolder']): ShellServices => ({ ...browserShell, inDesktopShell: true, pickFolder });
const summary = (documents: number): ExportSummary =>
  ({ outputDir: '/tmp/out/School 2026-12-18', classCount: documents, teacherCount: 0, roomCount: 0, onCallCount: 0 });

function ExportButton({ client, shell, placed }: { client: ApiClient; shell: ShellServices; placed: boolean }) {
  const exporter = useRosterExport({ client, shell, schoolId: 'demo', placed });
  return (
    <>
      <button type="button" onClick={exporter.start}>
        Export
      </button>
      {exporter.elements}
    </>
  );
}

async function exportWith(shell: ShellServices, exported: ExportSummary, placed = true) {
  const fake = fakeTransport({ export_roster_pdfs: () => exported, reveal_path: () => null });
  await act(async () => {
    render(
      <I18nProvider>
        <ToastProvider>
          <ExportButton client={new ApiClient(fake.transport)} shell={shell} placed={placed} />
        </ToastProvider>
      </I18nProvider>,
    );
  });
  await act(async () => {
    fireEvent.click(screen.getByText('Export'));
  });
  return fake;
}

describe('the PDF export', () => {
  beforeEach(() => localStorage.setItem('tessaryn.language', 'en'));

  it('says why the folder picker failed instead of acting as if it was cancelled', async () => {
    const fake = await exportWith(
      desktop(() => Promise.reject('the portal is not running')),
      summary(3),
    );
    expect(toastTexts('error')).toEqual(['Could not open the folder picker: the portal is not running']);
    expect(fake.commands()).toEqual([]);
  });

  it('exports into the picked folder and reveals it', async () => {
    const fake = await exportWith(desktop(() => Promise.resolve('/tmp/out')), summary(3));
    expect(toastTexts('success')).toEqual(['Exported 3 schedule PDFs']);
    expect(fake.commands()).toEqual(['export_roster_pdfs', 'reveal_path']);
  });

  it('a cancelled picker exports nothing and says nothing', async () => {
    const fake = await exportWith(desktop(() => Promise.resolve(null)), summary(3));
    expect([...toastTexts('error'), ...toastTexts('success'), ...toastTexts('info')]).toEqual([]);
    expect(fake.commands()).toEqual([]);
  });

  it('an export that wrote no document says there was nothing to export and reveals no folder', async () => {
    const fake = await exportWith(desktop(() => Promise.resolve('/tmp/out')), summary(0));
    expect(toastTexts('success')).toEqual([]);
    expect(toastTexts('info')).toEqual(['Nothing to export: this roster holds no placements']);
    expect(fake.commands()).toEqual(['export_roster_pdfs']);
  });

  it('a roster without placements asks for no folder', async () => {
    let asked = false;
    const fake = await exportWith(
      desktop(() => {
        asked = true;
        return Promise.resolve('/tmp/out');
      }),
      summary(0),
      false,
    );
    expect(asked).toBe(false);
    expect(toastTexts('info')).toEqual(['Nothing to export: this roster holds no placements']);
    expect(fake.commands()).toEqual([]);
  });
});
