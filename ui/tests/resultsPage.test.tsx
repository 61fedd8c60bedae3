import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageLanguage } from '../src/i18n/language';
import type { RosterResultEntry } from '../src/ipc/types';
import ResultsPage from '../src/pages/ResultsPage';
import { classGroup, school, subject, teacher } from './fixtures';
import { installHandlers, mountPage, toastTexts as toasts, type Handler } from './pageHarness';
import { lesson, roster, slot } from './rosterFixtures';

vi.mock('../src/ipc/api', async (importOriginal) =>
  (await import('./apiMock')).mockedApiModule(await importOriginal<typeof import('../src/ipc/api')>()),
);

setPageLanguage('en');

const demo = school({
  id: 'demo',
  classGroups: [classGroup('g1', [], '1A'), classGroup('g2', [], '1B')],
  teachers: [teacher('t1', 'Ana'), teacher('t2', 'Bea')],
  subjects: [subject('math', 'Maths')],
  rooms: [
    { id: 'r1', name: 'Aula 1', capacity: 30, subjectIds: [] },
    { id: 'r2', name: 'Aula 2', capacity: 20, subjectIds: [] },
  ],
});
const mon8 = slot('Monday', '08:00', '09:00');
const stored = roster({ version: 4, assignments: [lesson('g1', 'math', 't1', 'r1', mon8), lesson('g2', 'math', 't2', 'r2', slot('Tuesday', '09:00', '10:00'))] });
const entry: RosterResultEntry = {
  version: 4,
  status: 'Optimal',
  objectiveValue: 0,
  bestObjectiveBound: 0,
  idealObjective: 0,
  worstObjective: 0,
  elapsedSecs: 2.5,
  solvedAt: '2025-03-14T09:00:00Z',
  editCount: 0,
  lastEditedAt: null,
  sessionsPlaced: 2,
  sessionsTotal: 2,
};

function install(extra: Record<string, Handler> = {}) {
  installHandlers({
    list_schools: () => [{ id: 'demo', name: demo.name }],
    get_school: () => demo,
    get_saved_roster: () => null,
    list_roster_results: () => [entry],
    open_roster_version: () => stored,
    preview_school_version: () => demo,
    ...extra,
  });
}

async function mount() {
  await mountPage(<ResultsPage />, 'demo');
  await act(async () => {
    fireEvent.click(await screen.findByText('#4', {}, { timeout: 10_000 }));
  });
}

const shownEntity = () => screen.getByRole('button', { name: 'View' }).textContent;

/** Opens the move dialog from the card's context menu and returns it. */
async function openMoveDialog(card: HTMLElement): Promise<HTMLElement> {
  await act(async () => void fireEvent.contextMenu(card));
  await act(async () => void fireEvent.click(screen.getByRole('menuitem', { name: 'Move to a free room…' })));
  return document.querySelector('dialog.edit-dialog[open]') as HTMLElement;
}

describe('results page', () => {
  beforeEach(() => install());

  it('opens a stored roster as a grid and switches class groups with the arrow keys, but not behind a dialog', async () => {
    await mount();
    expect(await screen.findByText('08:00–09:00', {}, { timeout: 10_000 })).toBeTruthy();
    expect(shownEntity()).toContain('1A');
    act(() => void fireEvent.keyDown(document.body, { key: 'ArrowRight' }));
    expect(shownEntity()).toContain('1B');
    act(() => void fireEvent.keyDown(document.body, { key: 'ArrowRight', ctrlKey: true }));
    expect(shownEntity()).toContain('1B');

    await act(async () => void fireEvent.click(screen.getByTitle(/Maths/)));
    expect(document.querySelector('dialog.detail-dialog[open]')).not.toBeNull();
    act(() => void fireEvent.keyDown(document.body, { key: 'ArrowRight' }));
    expect(shownEntity()).toContain('1B');
  });

  it('previews a move, lists both warnings, applies it anyway, and takes the returned roster', async () => {
    const moved = roster({ ...stored, assignments: [lesson('g1', 'math', 't1', 'r2', mon8), stored.assignments[1]] });
    const calls: string[] = [];
    install({
      preview_roster_edit: (args) => {
        calls.push(`preview ${JSON.stringify(args.edit)}`);
        return [
          { code: 'ROSTER_EDIT_ROOM_TOO_SMALL', entityId: 'r2', params: { capacity: 20, classGroupId: 'g1', students: 25 } },
          { code: 'ROSTER_EDIT_SOMETHING_NEW', entityId: 'r2', params: {} },
        ];
      },
      apply_roster_edit: () => {
        calls.push('apply');
        return { solution: moved, warnings: [] };
      },
    });
    await mount();
    const dialog = await openMoveDialog(await screen.findByTitle(/Maths/, {}, { timeout: 10_000 }));
    expect(within(dialog).queryByRole('button', { name: 'Aula 1' })).toBeNull();
    await act(async () => void fireEvent.click(within(dialog).getByRole('button', { name: 'Aula 2' })));

    const confirm = document.querySelector('dialog.confirm-dialog[open]') as HTMLElement;
    expect([...confirm.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      '→ Aula 2 seats 20, but 1A has 25 students',
      '→ ROSTER_EDIT_SOMETHING_NEW',
    ]);
    await act(async () => void fireEvent.click(within(confirm).getByRole('button', { name: 'Apply anyway' })));
    expect(calls).toEqual([
      'preview {"kind":"moveToRoom","session":{"kind":"assignment","classGroupId":"g1","subjectId":"math","slot":{"dayOfWeek":"Monday","start":"08:00:00.0","end":"09:00:00.0"}},"roomId":"r2"}',
      'apply',
    ]);
    expect(toasts('success')).toContain('Roster updated');
  });

  it("offers for a move only the rooms that the roster's school version holds too", async () => {
    const now = { ...demo, rooms: [...demo.rooms, { id: 'r3', name: 'Aula 3', capacity: 30, subjectIds: [] }] };
    install({ get_school: () => now, preview_school_version: () => demo });
    await mount();
    const dialog = await openMoveDialog(await screen.findByTitle(/Maths/, {}, { timeout: 10_000 }));
    expect(within(dialog).getByRole('button', { name: 'Aula 2' })).toBeTruthy();
    expect(within(dialog).queryByRole('button', { name: 'Aula 3' })).toBeNull();
  });

  it("views the roster by the rooms of its own school version, not the school's as it is now", async () => {
    const now = { ...demo, rooms: [demo.rooms[0], { id: 'r3', name: 'Aula 3', capacity: 30, subjectIds: [] }] };
    install({ get_school: () => now, preview_school_version: () => demo });
    await mount();
    await screen.findByTitle(/Maths/, {}, { timeout: 10_000 });
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'By room' })));
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'View' })));
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['Aula 1', 'Aula 2']);
  });

  it('accepts the next edit after a failed preview', async () => {
    let previews = 0;
    install({
      preview_roster_edit: () => {
        previews += 1;
        return Promise.reject({ kind: 'invalidArgument', detail: 'time slot not found in the bell schedule' });
      },
    });
    await mount();
    const card = await screen.findByTitle(/Maths/, {}, { timeout: 10_000 });
    for (let i = 0; i < 2; i++) {
      const dialog = await openMoveDialog(card);
      await act(async () => void fireEvent.click(within(dialog).getByRole('button', { name: 'Aula 2' })));
    }
    expect(previews).toBe(2);
    expect(toasts('error')).toContain('time slot not found in the bell schedule');
  });

  it('says which stored runs hold no placements, in the list and once opened, instead of a full count and an empty grid', async () => {
    const seeded: RosterResultEntry = { ...entry, version: 3, sessionsPlaced: 918, sessionsTotal: 918 };
    const figuresOnly = roster({ version: 3 });
    install({
      list_roster_results: () => [seeded, entry],
      get_roster_at_version: (args) => (args.version === 3 ? figuresOnly : stored),
      open_roster_version: (args) => (args.version === 3 ? figuresOnly : stored),
    });
    await mountPage(<ResultsPage />, 'demo');
    const row = async (version: number) => (await screen.findByText(`#${version}`, {}, { timeout: 10_000 })).closest('li')!;
    await vi.waitFor(async () => expect(within(await row(3)).getByText('Stored without placements')).toBeTruthy());
    expect((await row(3)).textContent).not.toContain('918/918 sessions');
    expect(within(await row(3)).getByTitle('Only this run\'s figures were stored: it placed 918 of 918 sessions, but opening it shows no timetable.')).toBeTruthy();
    expect(within(await row(4)).getByText('2/2 sessions')).toBeTruthy();

    await act(async () => void fireEvent.click(within(await row(3)).getByText('#3')));
    expect(await screen.findByText('Roster #3 was stored without its placements')).toBeTruthy();
    expect(document.querySelector('table.roster-grid')).toBeNull();
    expect(screen.getByRole('button', { name: 'Open the optimizer' })).toBeTruthy();
  });
});
