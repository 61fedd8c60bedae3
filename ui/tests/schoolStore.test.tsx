import { act, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ApiClient } from '../src/ipc/api';
import type { RosterSolution, SchoolView } from '../src/ipc/types';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { setPageLanguage } from '../src/i18n/language';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { ACTIVE_SCHOOL_KEY, SchoolProvider, useSchool, type SchoolStore } from '../src/school/SchoolProvider';
import { deferred, fakeTransport } from './fakeTransport';

const toasts = (kind: string) => [...document.querySelectorAll(`.toast-${kind} .toast-message`)].map((e) => e.textContent);
import { school } from './fixtures';

setPageLanguage('en');
localStorage.setItem('tessaryn.language', 'en');

const north = school({ id: 'north', name: 'North' });
const south = school({ id: 'south', name: 'South' });
const roster = (version: number) => ({ version }) as unknown as RosterSolution;

function notFound() {
  return Promise.reject({ kind: 'persistence', detail: 'school not found' });
}

async function mount(handlers: Parameters<typeof fakeTransport>[0]) {
  const fake = fakeTransport(handlers);
  const store: { current: SchoolStore | null } = { current: null };
  function Probe() {
    store.current = useSchool();
    return null;
  }
  await act(async () => {
    localStorage.setItem('tessaryn.language', 'en');
    render(
      <I18nProvider>
        <ToastProvider>
          <SchoolProvider client={new ApiClient(fake.transport)}>
            <Probe />
          </SchoolProvider>
        </ToastProvider>
      </I18nProvider>,
    );
  });
  return { ...fake, store: () => store.current! };
}

const views: Record<string, SchoolView> = { north, south };
const base = {
  list_schools: () => [
    { id: 'north', name: 'North' },
    { id: 'south', name: 'South' },
  ],
  get_school: ({ id }: Record<string, unknown>) => views[id as string] ?? notFound(),
  get_saved_roster: ({ schoolId }: Record<string, unknown>) => (schoolId === 'north' ? roster(3) : null),
};

describe('school store', () => {
  it('starts with the list and no current school when none is remembered', async () => {
    const { store, commands } = await mount(base);
    expect(store().schools.map((s) => s.name)).toEqual(['North', 'South']);
    expect(store().current).toBeNull();
    expect(commands()).toEqual(['list_schools']);
  });

  it('selects a school with its roster and remembers it; a school without one clears the roster', async () => {
    const { store } = await mount(base);
    await act(() => store().selectSchool('north'));
    expect(store().current?.name).toBe('North');
    expect(store().roster?.version).toBe(3);
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBe('north');
    await act(() => store().selectSchool('south'));
    expect(store().current?.name).toBe('South');
    expect(store().roster).toBeNull();
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBe('south');
  });

  it('forgets a remembered school that cannot be loaded, with one error toast', async () => {
    localStorage.setItem(ACTIVE_SCHOOL_KEY, 'gone');
    const { store } = await mount(base);
    expect(store().current).toBeNull();
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBeNull();
    expect(toasts('error')).toEqual(['That school no longer exists.']);
  });

  // A page kept open across a restart of the program holds a token that is no longer valid.
  it('says why when the list cannot be read, forgets nothing and shows one error toast', async () => {
    localStorage.setItem(ACTIVE_SCHOOL_KEY, 'north');
    const refused = 'unauthorized: stale token';
    const { store, commands } = await mount({ ...base, list_schools: () => Promise.reject(refused) });
    expect(store().listError).toBe(refused);
    expect(store().schools).toEqual([]);
    expect(commands()).toEqual(['list_schools']);
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBe('north');
    expect(toasts('error')).toEqual([refused]);
  });

  describe('when the window is used again', () => {
    const focus = () => act(async () => void window.dispatchEvent(new Event('focus')));

    it('shows what another window changed, and drops a school it deleted', async () => {
      const shown: Record<string, SchoolView> = { ...views };
      let list = [
        { id: 'north', name: 'North' },
        { id: 'south', name: 'South' },
      ];
      const { store } = await mount({ ...base, list_schools: () => list, get_school: ({ id }) => shown[id as string] ?? notFound() });
      await act(() => store().selectSchool('north'));
      shown.north = school({ id: 'north', name: 'North renamed elsewhere' });
      await focus();
      expect(store().current?.name).toBe('North renamed elsewhere');
      expect(store().roster?.version).toBe(3);
      list = [{ id: 'south', name: 'South' }];
      await focus();
      expect(store().schools.map((s) => s.name)).toEqual(['South']);
      expect(store().current).toBeNull();
      expect(store().roster).toBeNull();
      expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBeNull();
      expect(toasts('error')).toEqual([]);
    });

    it('keeps the records it shows when nothing changed', async () => {
      const { store } = await mount({ ...base, get_school: ({ id }) => structuredClone(views[id as string]) });
      await act(() => store().selectSchool('north'));
      const before = { schools: store().schools, current: store().current, roster: store().roster };
      await focus();
      expect(store().schools).toBe(before.schools);
      expect(store().current).toBe(before.current);
      expect(store().roster).toBe(before.roster);
    });

    it('keeps the roster of a run that ended while it read', async () => {
      let read: { promise: Promise<RosterSolution>; resolve: (roster: RosterSolution) => void } | null = null;
      const { store } = await mount({ ...base, get_saved_roster: () => (read ? read.promise : roster(3)) });
      await act(() => store().selectSchool('north'));
      read = deferred<RosterSolution>();
      await focus();
      act(() => store().setRoster(roster(4)));
      await act(async () => read!.resolve(roster(3)));
      expect(store().roster?.version).toBe(4);
    });

    it('keeps a change of its own whose reply came before the older read', async () => {
      let read: { promise: Promise<SchoolView>; resolve: (view: SchoolView) => void } | null = null;
      const { store } = await mount({ ...base, get_school: ({ id }) => (read ? read.promise : views[id as string]) });
      await act(() => store().selectSchool('north'));
      read = deferred<SchoolView>();
      await focus();
      await act(() => store().mutateSchool(async () => school({ id: 'north', name: 'North changed here' })));
      await act(async () => read!.resolve(north));
      expect(store().current?.name).toBe('North changed here');
    });
  });

  it('ignores the late reply of a selection that a later one replaced', async () => {
    const slow = deferred<SchoolView>();
    const { store } = await mount({ ...base, get_school: ({ id }) => (id === 'north' ? slow.promise : views[id as string]) });
    let first!: Promise<void>;
    act(() => {
      first = store().selectSchool('north');
    });
    await act(() => store().selectSchool('south'));
    await act(async () => {
      slow.resolve(north);
      await first;
    });
    expect(store().current?.name).toBe('South');
    expect(store().roster).toBeNull();
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBe('south');
  });

  it('ignores a change that answers after the user switched school', async () => {
    const slow = deferred<SchoolView>();
    const { store } = await mount(base);
    await act(() => store().selectSchool('north'));
    let answer!: Promise<boolean>;
    act(() => {
      answer = store().mutateSchool(() => slow.promise);
    });
    await act(() => store().selectSchool('south'));
    await act(async () => {
      slow.resolve({ ...north, name: 'North renamed' });
      expect(await answer).toBe(true);
    });
    expect(store().current?.name).toBe('South');
  });

  it('creates a school, reloads the list and selects it', async () => {
    const created = school({ id: 'new', name: 'West' });
    views.new = created;
    const { store, commands } = await mount({ ...base, create_school: () => ({ id: 'new', name: 'West' }) });
    await act(() => store().createSchool('West'));
    expect(store().current?.id).toBe('new');
    expect(commands()).toEqual(['list_schools', 'create_school', 'list_schools', 'get_school', 'get_saved_roster']);
    expect(toasts('success')).toEqual(['Created West']);
    delete views.new;
  });

  it('a failed creation rejects, toasts and does not reload the list', async () => {
    const { store, commands } = await mount({
      ...base,
      create_school: () => Promise.reject({ kind: 'invalidArgument', detail: 'name is required' }),
    });
    await act(async () => {
      await expect(store().createSchool(' ')).rejects.toEqual({ kind: 'invalidArgument', detail: 'name is required' });
    });
    expect(commands()).toEqual(['list_schools', 'create_school']);
    expect(toasts('error')).toEqual(['A name is required.']);
  });

  it('copies a school and makes the copy current', async () => {
    views.copy = school({ id: 'copy', name: 'Copy of North' });
    const { store, calls } = await mount({ ...base, copy_school: () => ({ id: 'copy', name: 'Copy of North' }) });
    await act(() => store().copySchool('north', 'Copy of North'));
    expect(calls.find((c) => c.command === 'copy_school')?.args).toEqual({ sourceId: 'north', newName: 'Copy of North' });
    expect(store().current?.id).toBe('copy');
    delete views.copy;
  });

  it('renaming another school leaves the current one; renaming the current one replaces it', async () => {
    const { store } = await mount({
      ...base,
      rename_school: ({ id, newName }) => ({ ...views[id as string], name: newName as string }),
    });
    await act(() => store().selectSchool('north'));
    await act(() => store().renameSchool('south', 'South Campus'));
    expect(store().current?.name).toBe('North');
    await act(() => store().renameSchool('north', 'North Campus'));
    expect(store().current?.name).toBe('North Campus');
  });

  it('deleting the current school clears it, its roster and the remembered id', async () => {
    const { store } = await mount({ ...base, delete_school: () => null });
    await act(() => store().selectSchool('north'));
    await act(() => store().deleteSchool('north'));
    expect(store().current).toBeNull();
    expect(store().roster).toBeNull();
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBeNull();
    expect(toasts('success')).toEqual(['Deleted North']);
  });

  it('deleting another school leaves the current one', async () => {
    const { store } = await mount({ ...base, delete_school: () => null });
    await act(() => store().selectSchool('north'));
    await act(() => store().deleteSchool('south'));
    expect(store().current?.id).toBe('north');
    expect(localStorage.getItem(ACTIVE_SCHOOL_KEY)).toBe('north');
  });

  it('a failed change toasts, answers false and keeps the school', async () => {
    const { store } = await mount(base);
    await act(() => store().selectSchool('north'));
    let answer = true;
    await act(async () => {
      answer = await store().mutateSchool(() => Promise.reject({ kind: 'domain', detail: { code: 'DuplicatedSubjectName' } }));
    });
    expect(answer).toBe(false);
    expect(store().current?.name).toBe('North');
    expect(toasts('error')).toEqual(['Another subject already has that name.']);
  });
});
