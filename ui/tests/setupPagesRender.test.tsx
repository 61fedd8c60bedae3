import { act, fireEvent, render, screen } from '@testing-library/react';
import type { ComponentType } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConfirmProvider } from '../src/feedback/ConfirmProvider';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { setPageLanguage, type Language } from '../src/i18n/language';
import { ApiClient } from '../src/ipc/api';
import type { SchoolView, TimeSlotView, ValidationReport } from '../src/ipc/types';
import { ApiProvider } from '../src/ipc/useApi';
import ClassesPage from '../src/pages/ClassesPage';
import ComplementariesPage from '../src/pages/ComplementariesPage';
import DepartmentsPage from '../src/pages/DepartmentsPage';
import OverviewPage from '../src/pages/OverviewPage';
import PinsPage from '../src/pages/PinsPage';
import RoomsPage from '../src/pages/RoomsPage';
import SettingsPage from '../src/pages/SettingsPage';
import SubjectsPage from '../src/pages/SubjectsPage';
import TuningPage from '../src/pages/TuningPage';
import { ACTIVE_SCHOOL_KEY, SchoolProvider } from '../src/school/SchoolProvider';
import { SolveProvider } from '../src/solve/SolveProvider';
import { UpdaterProvider } from '../src/updater/UpdaterProvider';
import { fakeTransport } from './fakeTransport';
import { classGroup, requirementView, school, subject, teacher } from './fixtures';

setPageLanguage('en');

const slot = (id: string, dayOfWeek: TimeSlotView['dayOfWeek'], startTime: string): TimeSlotView => ({
  id,
  dayOfWeek,
  startTime,
  endTime: `${startTime.slice(0, 2)}:55`,
  onCallTeachersRequired: 0,
  kind: 'Class',
  turnId: null,
});

const view: SchoolView = school({
  id: 'north',
  departments: [{ id: 'd1', name: 'Sciences' }],
  teachers: [teacher('t1', 'Ana Pérez', 'd1')],
  subjects: [subject('bio', 'Biology', 'BIO', 'd1'), subject('pe', 'PE', 'PE')],
  rooms: [{ id: 'r1', name: 'Lab', capacity: 30, subjectIds: ['bio'] }, { id: 'r2', name: 'Room 2', capacity: 28, subjectIds: [] }],
  classGroups: [{ ...classGroup('c1', [requirementView('bio', 't1', null, 3)], '1A'), preferredRoomId: 'r2' }],
  bellSchedule: [slot('m1', 'Monday', '08:00'), slot('t1s', 'Tuesday', '08:00'), slot('m2', 'Monday', '09:00')],
  classGroupSlotBlocks: [{ classGroupId: 'c1', timeSlotId: 'm2' }],
  complementaryActivities: [
    { id: 'a1', name: 'Family attention', code: 'FA', color: '#336699', weeklyHours: 2, participants: { kind: 'all' }, scheduling: 'together', countsAsTeachingLoad: false },
  ],
  rosteringObjectives: {
    compactTeacherDays: { enabled: true },
    compactGroupDays: { enabled: false },
    balanceTeacherLoad: { enabled: true },
    minDailyTeachingSlots: { enabled: false, minimum: 2 },
    maxWeeklyInSchoolSlots: { enabled: false, maximum: 25, ignoreBreakGaps: false },
    solverBalance: { curriculum: 4, availabilityBlocks: 2, capsAndMinimums: 2, duties: 2, preferences: 0 },
  },
});

const passed = (): ValidationReport => ({ errors: [] });

async function mount(Page: ComponentType, shown: SchoolView = view, language: Language = 'en', validate: () => unknown = passed) {
  localStorage.setItem('tessaryn.language', language);
  localStorage.setItem(ACTIVE_SCHOOL_KEY, shown.id);
  const fake = fakeTransport({
    list_schools: () => [{ id: shown.id, name: shown.name }],
    // A fresh record each mount, as the shell's replies are: the pre-flight check caches by record.
    get_school: () => structuredClone(shown),
    get_saved_roster: () => null,
    validate_roster: validate,
  });
  const client = new ApiClient(fake.transport);
  await act(async () => {
    render(
      <MemoryRouter>
        <I18nProvider>
          <ToastProvider>
            <ConfirmProvider>
              <ApiProvider client={client}>
                <SchoolProvider client={client}>
                  <SolveProvider client={client}>
                    <UpdaterProvider service={null}>
                      <Page />
                    </UpdaterProvider>
                  </SolveProvider>
                </SchoolProvider>
              </ApiProvider>
            </ConfirmProvider>
          </ToastProvider>
        </I18nProvider>
      </MemoryRouter>,
    );
  });
  return { fake, client };
}

afterEach(() => vi.restoreAllMocks());

// Rendering whole pages is slow on a loaded machine.
describe('the set-up pages for a school', { timeout: 30_000 }, () => {
  it.each([
    ['overview', OverviewPage, 'Overview', '7 of 7 ready'],
    ['departments', DepartmentsPage, 'Departments', '1 of 1'],
    ['subjects', SubjectsPage, 'Subjects', '1 subject'],
    ['rooms', RoomsPage, 'Rooms', 'General-purpose'],
    ['classes', ClassesPage, 'Class groups', '2/3'],
    ['complementaries', ComplementariesPage, 'Complementaries', 'May limit solutions'],
    ['tuning', TuningPage, 'Tuning', '2 of 3 objectives active'],
    ['settings', SettingsPage, 'Settings', 'Updates are managed by the desktop app.'],
  ])('%s shows its heading and its figures', async (_, Page, heading, figure) => {
    await mount(Page);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(heading);
    expect(screen.getAllByText(figure).length).toBeGreaterThan(0);
  });

  it('the overview of a complete school calls to run the optimizer once the pre-flight check passes it', async () => {
    const { fake } = await mount(OverviewPage);
    expect(await screen.findByText('Ready when you are')).toBeTruthy();
    expect(screen.getByText('Generate the weekly roster')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Run optimizer' })).toBeTruthy();
    expect(fake.calls.filter((call) => call.command === 'validate_roster')).toEqual([{ command: 'validate_roster', args: { schoolId: 'north' } }]);
  });

  it('the overview of a complete school that the pre-flight check refuses shows what it found, with the way to each fix', async () => {
    const refused: ValidationReport = {
      errors: [
        { code: 'VALIDATION_SUBJECT_UNSTAFFED', entityId: 'c1', params: { subjectId: 'bio' } },
        { code: 'VALIDATION_GROUP_OVERSUBSCRIBED', entityId: 'c1', params: { required: 1, available: 0 } },
      ],
    };
    await mount(OverviewPage, { ...view }, 'en', () => refused);
    expect(await screen.findByText('2 issues to resolve')).toBeTruthy();
    expect(screen.queryByText('Ready when you are')).toBeNull();
    expect(screen.queryByText('Generate the weekly roster')).toBeNull();
    expect(screen.getByText('Biology in 1A has no teacher who can cover it.')).toBeTruthy();
    expect(screen.getByText('1A requires 1 weekly slot but only 0 fit in the bell schedule.')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: 'Fix →' })).toHaveLength(2);
    expect(screen.getByRole('button', { name: 'Open optimizer' })).toBeTruthy();
  });

  it('the overview does not call a school ready while its check could not run', async () => {
    await mount(OverviewPage, { ...view }, 'en', () => Promise.reject({ kind: 'persistence', detail: 'disk gone' }));
    expect(await screen.findByText('The pre-flight checks could not run: disk gone')).toBeTruthy();
    expect(screen.queryByText('Ready when you are')).toBeNull();
    expect(screen.getByRole('button', { name: 'Retry' })).toBeTruthy();
  });

  it('tuning sends the whole objectives with one value changed and shows the stored value again after a refusal', async () => {
    const { client } = await mount(TuningPage);
    const sent = vi.spyOn(client, 'setRosteringObjectives').mockRejectedValue({ kind: 'domain', code: 'SchoolNotFound' });
    await act(async () => fireEvent.click(screen.getByRole('switch', { name: 'Enable Compact class-group days' })));
    expect(sent).toHaveBeenCalledWith('north', { ...view.rosteringObjectives, compactGroupDays: { enabled: true } });
    expect(screen.getByText('2 of 3 objectives active')).toBeTruthy();
    expect(screen.getByText('Near-inviolable')).toBeTruthy();
    expect(screen.getByText('Barely matters')).toBeTruthy();
  });

  it('a department name is sent trimmed and the field empties', async () => {
    const { client } = await mount(DepartmentsPage);
    const sent = vi.spyOn(client, 'addDepartment').mockResolvedValue({ ...view, departments: [...view.departments, { id: 'd2', name: 'Arts' }] });
    const field = screen.getByPlaceholderText('e.g. Mathematics') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '  Arts  ' } });
    await act(async () => fireEvent.submit(field.closest('form')!));
    expect(sent).toHaveBeenCalledWith('north', 'Arts');
    expect(field.value).toBe('');
  });

  it('the blocked-slots dialog shows the stored block and a keyboard toggle sends at once', async () => {
    const { client } = await mount(ClassesPage);
    const sent = vi.spyOn(client, 'setClassGroupSlotBlocks').mockResolvedValue(view);
    await act(async () => fireEvent.click(screen.getByText('2/3')));
    const cell = document.querySelector('[data-slot-id="m2"]')!;
    expect(cell.textContent).toBe('Blocked');
    await act(async () => fireEvent.keyDown(cell, { key: 'Enter' }));
    expect(sent).toHaveBeenCalledWith('north', 'c1', ['m2'], false);
  });
});

describe('creating and grouping on the set-up pages', { timeout: 30_000 }, () => {
  it('a room created with "create another" keeps the dialog open with its capacity', async () => {
    const { client } = await mount(RoomsPage);
    const sent = vi.spyOn(client, 'addRoom').mockResolvedValue(view);
    fireEvent.click(screen.getByRole('button', { name: '+ New room' }));
    const name = screen.getByPlaceholderText('Room name (e.g. Lab 2)') as HTMLInputElement;
    const capacity = screen.getByPlaceholderText('Capacity') as HTMLInputElement;
    const create = screen.getByRole('button', { name: 'Create' }) as HTMLButtonElement;
    fireEvent.change(name, { target: { value: ' Lab 3 ' } });
    fireEvent.change(capacity, { target: { value: '0' } });
    expect(create.disabled).toBe(true);
    fireEvent.change(capacity, { target: { value: '12' } });
    fireEvent.click(screen.getByRole('switch', { name: 'Create another' }));
    await act(async () => fireEvent.click(create));
    expect(sent).toHaveBeenCalledWith('north', 'Lab 3', 12, []);
    expect(document.querySelector('dialog.create-dialog')!.hasAttribute('open')).toBe(true);
    expect(name.value).toBe('');
    expect(capacity.value).toBe('12');
  });

  it('subject groups start collapsed, open on a click, and a filter opens exactly the groups with a match', async () => {
    await mount(SubjectsPage);
    const head = (title: string) => screen.getByRole('button', { name: new RegExp(`^${title}`) });
    expect(head('No department').getAttribute('aria-expanded')).toBe('false');
    expect(head('Sciences').getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(head('Sciences'));
    expect(head('Sciences').getAttribute('aria-expanded')).toBe('true');
    fireEvent.change(screen.getByPlaceholderText('Filter by name or code…'), { target: { value: 'pe' } });
    expect(head('No department').getAttribute('aria-expanded')).toBe('true');
    expect(head('Sciences').getAttribute('aria-expanded')).toBe('false');
    expect(screen.getByText('1 of 2')).toBeTruthy();
    fireEvent.click(head('Sciences'));
    expect(head('Sciences').getAttribute('aria-expanded')).toBe('false');
  });
});

describe('counts of one on the set-up pages', { timeout: 30_000 }, () => {
  afterEach(() => setPageLanguage('en'));

  it('the pins page names a single pin in the singular, on its chip and in its confirmation', async () => {
    const pinned = { ...view, rosterPins: [{ kind: 'session' as const, classGroupId: 'c1', subjectId: 'bio', timeSlotId: 'm1' }] };
    await mount(PinsPage, pinned, 'es');
    const chip = screen.getByRole('button', { name: '1 fijada' });
    await act(async () => fireEvent.click(chip));
    expect(document.querySelector('dialog.confirm-dialog p')?.textContent).toBe(
      '¿Soltar la sesión fijada que afecta a 1A? La próxima generación volverá a colocarla libremente.',
    );
  });
});
