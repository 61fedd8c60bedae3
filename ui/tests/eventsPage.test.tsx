import { act, fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { setPageLanguage } from '../src/i18n/language';
import type { HistoryEntry } from '../src/ipc/types';
import EventsPage from '../src/pages/EventsPage';
import { school } from './fixtures';
import { installHandlers, mountPage } from './pageHarness';

vi.mock('../src/ipc/api', async (importOriginal) =>
  (await import('./apiMock')).mockedApiModule(await importOriginal<typeof import('../src/ipc/api')>()),
);

setPageLanguage('en');

const demo = school({ id: 'demo' });
const change = (version: number): HistoryEntry => ({
  version,
  eventId: `e${version}`,
  at: '2025-03-14 09:26:53.5 +00:00:00',
  actor: 'local',
  kind: 'renamed',
  entity: { entityType: 'teacher', label: 'x' },
  before: { kind: 'text', value: `old ${version}` },
  after: { kind: 'text', value: `new ${version}` },
  // Alternating types, so that no two changes fold.
  type: version % 2 === 0 ? 'teacherRenamed' : 'subjectRenamed',
  detail: {},
});

describe('history page', () => {
  it('pages 25 changes at a time and sends nothing when a restore is declined', async () => {
    const pages: unknown[] = [];
    const sent: string[] = [];
    installHandlers({
      list_schools: () => [{ id: 'demo', name: demo.name }],
      get_school: () => demo,
      get_saved_roster: () => null,
      describe_school_history: ({ beforeVersion, limit }) => {
        pages.push(beforeVersion ?? null);
        const top = typeof beforeVersion === 'number' ? beforeVersion - 1 : 26;
        return Array.from({ length: Math.min(Number(limit), top) }, (_, i) => change(top - i));
      },
      revert_school_to: (args) => {
        sent.push(JSON.stringify(args));
        return demo;
      },
    });
    await mountPage(<EventsPage />, 'demo');
    const older = await screen.findByRole('button', { name: 'Older' }, { timeout: 10_000 });
    await vi.waitFor(() => expect(older.hasAttribute('disabled')).toBe(false), { timeout: 10_000 });
    expect(document.querySelectorAll('.history-item')).toHaveLength(25);
    expect(screen.getByText('Page 1')).toBeTruthy();

    await act(async () => void fireEvent.click(older));
    await vi.waitFor(() => expect(screen.getByText('Page 2')).toBeTruthy());
    expect(document.querySelectorAll('.history-item')).toHaveLength(1);
    expect(document.querySelector('.history-sentence')?.textContent).toBe('Renamed old 1 to new 1');
    expect(screen.getByRole('button', { name: 'Older' }).hasAttribute('disabled')).toBe(true);

    await act(async () => void fireEvent.click(screen.getByTitle('Restore to version 1')));
    const confirm = document.querySelector('dialog.confirm-dialog[open]') as HTMLElement;
    await act(async () => void fireEvent.click(confirm.querySelector('button.outline')!));
    expect(sent).toEqual([]);

    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Newer' })));
    await vi.waitFor(() => expect(screen.getByText('Page 1')).toBeTruthy());
    expect(pages).toEqual([null, 2, null]);
  });
});
