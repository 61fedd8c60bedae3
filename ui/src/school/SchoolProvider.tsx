import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { ApiClient } from '../ipc/api';
import { useApi } from '../ipc/useApi';
import { formatServiceError } from '../ipc/formatServiceError';
import type { EntityId, RosterSolution, SchoolSummary, SchoolView } from '../ipc/types';
import { translateNow } from '../i18n/language';
import { useToast } from '../feedback/ToastProvider';

export const ACTIVE_SCHOOL_KEY = 'tessaryn.activeSchoolId';

/** Runs a command that changes the current school and shows its reply; false when it failed. */
export type MutateSchool = (operation: () => Promise<SchoolView>) => Promise<boolean>;

export interface SchoolStore {
  schools: SchoolSummary[];
  /** Why the list of schools could not be read, while it cannot; an empty list is not this. */
  listError: string | null;
  current: SchoolView | null;
  roster: RosterSolution | null;
  selectSchool: (id: EntityId) => Promise<void>;
  createSchool: (name: string) => Promise<void>;
  copySchool: (sourceId: EntityId, newName: string) => Promise<void>;
  renameSchool: (id: EntityId, newName: string) => Promise<void>;
  deleteSchool: (id: EntityId) => Promise<void>;
  mutateSchool: MutateSchool;
  setRoster: (roster: RosterSolution | null) => void;
}

const SchoolContext = createContext<SchoolStore | null>(null);

/** Whether two replies of the core hold the same record. */
function sameRecord(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

function remember(id: EntityId | null): void {
  try {
    if (id === null) localStorage.removeItem(ACTIVE_SCHOOL_KEY);
    else localStorage.setItem(ACTIVE_SCHOOL_KEY, id);
  } catch {
    // Without storage the next start simply begins without a current school.
  }
}

function remembered(): EntityId | null {
  try {
    return localStorage.getItem(ACTIVE_SCHOOL_KEY);
  } catch {
    return null;
  }
}

export function SchoolProvider({ children, client: given }: { children: ReactNode; client?: ApiClient }) {
  const fromContext = useApi();
  const client = given ?? fromContext;
  const toast = useToast();
  const [schools, setSchools] = useState<SchoolSummary[]>([]);
  const [listError, setListError] = useState<string | null>(null);
  const [current, setCurrentState] = useState<SchoolView | null>(null);
  const [roster, setRosterState] = useState<RosterSolution | null>(null);
  // What is shown, for the replies that arrive later: each reply is a record of its own.
  const rosterShown = useRef<RosterSolution | null>(null);
  const setRoster = useCallback((next: RosterSolution | null) => {
    rosterShown.current = next;
    setRosterState(next);
  }, []);

  // Replies are applied only for the school that is current when they arrive and
  // for the latest selection; a later selection or a deletion makes older ones stale.
  const currentId = useRef<EntityId | null>(null);
  const selection = useRef(0);
  const schoolsRef = useRef<SchoolSummary[]>([]);

  const shown = useRef<SchoolView | null>(null);
  const setCurrent = useCallback((view: SchoolView | null) => {
    currentId.current = view?.id ?? null;
    shown.current = view;
    setCurrentState(view);
  }, []);

  /** No school is current any more; replies for it are stale. */
  const dropCurrent = useCallback(() => {
    selection.current += 1;
    setCurrent(null);
    setRoster(null);
    remember(null);
  }, [setCurrent, setRoster]);

  const fail = useCallback((error: unknown) => toast.error(formatServiceError(error)), [toast]);

  /** Resolves false when the list could not be read; quietly, without a toast. */
  const reloadList = useCallback(
    async (quietly = false): Promise<boolean> => {
      try {
        const list = await client.listSchools();
        if (!sameRecord(list, schoolsRef.current)) {
          schoolsRef.current = list;
          setSchools(list);
        }
        setListError(null);
        return true;
      } catch (error) {
        setListError(formatServiceError(error));
        if (!quietly) fail(error);
        return false;
      }
    },
    [client, fail],
  );

  /** Resolves true when the school became current with its roster. */
  const select = useCallback(
    async (id: EntityId): Promise<boolean> => {
      const ticket = ++selection.current;
      const stale = () => ticket !== selection.current;
      setRoster(null);
      try {
        const view = await client.getSchool(id);
        if (stale()) return true;
        setCurrent(view);
        const saved = await client.getSavedRoster(id);
        if (stale() || currentId.current !== id) return true;
        setRoster(saved ?? null);
        remember(id);
        return true;
      } catch (error) {
        if (!stale()) fail(error);
        return stale();
      }
    },
    [client, fail, setCurrent],
  );

  const selectSchool = useCallback(async (id: EntityId) => void (await select(id)), [select]);

  /** Reads the list and the current school again, as another window may have changed them. */
  const refresh = useCallback(async () => {
    if (!(await reloadList(true))) return;
    const id = currentId.current;
    if (id === null) return;
    const ticket = selection.current;
    const unchanged = () => ticket === selection.current && currentId.current === id;
    if (!schoolsRef.current.some((school) => school.id === id)) {
      // Deleted in another window.
      if (unchanged()) dropCurrent();
      return;
    }
    const before = { view: shown.current, roster: rosterShown.current };
    try {
      const [view, saved] = await Promise.all([client.getSchool(id), client.getSavedRoster(id)]);
      // A change of this window's own, or a run that ended meanwhile, is newer than what was read.
      if (!unchanged() || shown.current !== before.view || rosterShown.current !== before.roster) return;
      // A record read again unchanged keeps its identity: the pre-flight check and the pages'
      // drafts follow the record, not its reading.
      if (!sameRecord(view, shown.current)) setCurrent(view);
      if (!sameRecord(saved ?? null, rosterShown.current)) setRoster(saved ?? null);
    } catch {
      // What is shown stays; the next command or focus tells.
    }
  }, [client, dropCurrent, reloadList, setCurrent, setRoster]);

  useEffect(() => {
    const onFocus = () => void refresh();
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [refresh]);

  /** Runs a command that adds a school, then lists the schools again and makes the new one current. */
  const addSchool = useCallback(
    async (add: () => Promise<SchoolSummary>, done: () => string) => {
      let added: SchoolSummary;
      try {
        added = await add();
      } catch (error) {
        fail(error);
        throw error;
      }
      await reloadList();
      await select(added.id);
      toast.success(done());
    },
    [fail, reloadList, select, toast],
  );

  const createSchool = useCallback(
    (name: string) => addSchool(() => client.createSchool(name), () => translateNow('school.created', { name })),
    [addSchool, client],
  );

  const copySchool = useCallback(
    (sourceId: EntityId, newName: string) =>
      addSchool(() => client.copySchool(sourceId, newName), () => translateNow('school.copied', { name: newName })),
    [addSchool, client],
  );

  const renameSchool = useCallback(
    async (id: EntityId, newName: string) => {
      let view: SchoolView;
      try {
        view = await client.renameSchool(id, newName);
      } catch (error) {
        fail(error);
        throw error;
      }
      if (currentId.current === id) setCurrent(view);
      await reloadList();
      toast.success(translateNow('school.renamed', { name: newName }));
    },
    [client, fail, reloadList, setCurrent, toast],
  );

  const deleteSchool = useCallback(
    async (id: EntityId) => {
      const name = schoolsRef.current.find((school) => school.id === id)?.name;
      try {
        await client.deleteSchool(id);
      } catch (error) {
        fail(error);
        return;
      }
      if (currentId.current === id) dropCurrent();
      await reloadList();
      toast.success(name !== undefined ? translateNow('school.deleted', { name }) : translateNow('school.deletedGeneric'));
    },
    [client, dropCurrent, fail, reloadList, toast],
  );

  const mutateSchool = useCallback(
    async (operation: () => Promise<SchoolView>) => {
      const startedFor = currentId.current;
      try {
        const view = await operation();
        if (currentId.current === startedFor) setCurrent(view);
        return true;
      } catch (error) {
        fail(error);
        return false;
      }
    },
    [fail, setCurrent],
  );

  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void (async () => {
      // A list that cannot be read (a page with a stale token) forgets nothing.
      if (!(await reloadList())) return;
      const id = remembered();
      if (id === null) return;
      const selected = await select(id);
      if (!selected) remember(null);
    })();
  }, [reloadList, select]);

  const value = useMemo<SchoolStore>(
    () => ({
      schools,
      listError,
      current,
      roster,
      selectSchool,
      createSchool,
      copySchool,
      renameSchool,
      deleteSchool,
      mutateSchool,
      setRoster,
    }),
    [schools, listError, current, roster, selectSchool, createSchool, copySchool, renameSchool, deleteSchool, mutateSchool],
  );
  return <SchoolContext.Provider value={value}>{children}</SchoolContext.Provider>;
}

export function useSchool(): SchoolStore {
  const value = useContext(SchoolContext);
  if (!value) throw new Error('useSchool must be used inside <SchoolProvider>');
  return value;
}
