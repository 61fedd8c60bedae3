import { act, cleanup, render } from '@testing-library/react';
import { useEffect } from 'react';
import { MemoryRouter, useNavigate } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { setPageLanguage } from '../src/i18n/language';
import { ApiClient } from '../src/ipc/api';
import type { Channel } from '../src/ipc/channel';
import type { RosterSolution, SchoolView } from '../src/ipc/types';
import { SchoolProvider, useSchool, type SchoolStore } from '../src/school/SchoolProvider';
import { preflightCache, usePreflight, type Preflight } from '../src/solve/preflight';
import { SolveProvider, useSolve, type SolveState } from '../src/solve/SolveProvider';
import type { SolvePhase } from '../src/solve/solveState';
import { deferred, fakeTransport } from './fakeTransport';
import { school } from './fixtures';

setPageLanguage('en');

const north = school({ id: 'north', name: 'North' });
const south = school({ id: 'south', name: 'South' });
const views: Record<string, SchoolView> = { north, south };
const toasts = () => [...document.querySelectorAll('.toast-message')].map((e) => e.textContent);

function result(status: RosterSolution['metadata']['status'], placed: number): RosterSolution {
  return {
    metadata: { status, objectiveValue: 0, bestObjectiveBound: 0, elapsedSecs: 2, idealObjective: 0, worstObjective: 0 },
    version: 4,
    assignments: Array.from({ length: placed }, () => ({}) as RosterSolution['assignments'][number]),
    repairs: [],
    electiveSessions: [],
    onCallSessions: [],
    complementarySessions: [],
  };
}

type Handlers = Parameters<typeof fakeTransport>[0];

async function mount(handlers: Handlers, path = '/optimizer') {
  const fake = fakeTransport({
    list_schools: () => [
      { id: 'north', name: 'North' },
      { id: 'south', name: 'South' },
    ],
    get_school: ({ id }) => views[id as string],
    get_saved_roster: () => null,
    ...handlers,
  });
  const client = new ApiClient(fake.transport);
  const probe: { solve: SolveState | null; school: SchoolStore | null; go: (path: string) => void } = {
    solve: null,
    school: null,
    go: () => {},
  };
  function Probe() {
    probe.solve = useSolve();
    probe.school = useSchool();
    const navigate = useNavigate();
    useEffect(() => {
      probe.go = (to) => navigate(to);
    });
    return null;
  }
  await act(async () => {
    render(
      <MemoryRouter initialEntries={[path]}>
        <I18nProvider>
          <ToastProvider>
            <SchoolProvider client={client}>
              <SolveProvider client={client}>
                <Probe />
              </SolveProvider>
            </SchoolProvider>
          </ToastProvider>
        </I18nProvider>
      </MemoryRouter>,
    );
  });
  await act(() => probe.school!.selectSchool('north'));
  return { ...fake, solve: () => probe.solve!, store: () => probe.school!, go: (to: string) => act(async () => probe.go(to)) };
}

/** A run_optimizer handler that hands its two channels to the test and replies when told. */
function heldRun() {
  const reply = deferred<RosterSolution>();
  const channels: { progress: Channel | null; activity: Channel | null } = { progress: null, activity: null };
  const handler = (args: Record<string, unknown>) => {
    channels.progress = args.onProgress as Channel;
    channels.activity = args.onActivity as Channel;
    return reply.promise;
  };
  return { reply, channels, handler };
}

beforeEach(() => localStorage.setItem('tessaryn.language', 'en'));

describe('solve state', () => {
  it('fails outside its provider', () => {
    function Lonely() {
      useSolve();
      return null;
    }
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Lonely />)).toThrow('useSolve requires a SolveProvider');
    vi.restoreAllMocks();
  });

  it('starts one run for two quick clicks, folds both channels and stores the result for its school', async () => {
    const held = heldRun();
    const { solve, store, calls } = await mount({ run_optimizer: held.handler });
    let first: Promise<void>, second: Promise<void>;
    await act(async () => {
      first = solve().run('north');
      second = solve().run('north');
    });
    expect(calls.filter((c) => c.command === 'run_optimizer')).toHaveLength(1);
    expect(calls.find((c) => c.command === 'run_optimizer')?.args.maxSeconds).toBe(30);
    expect(solve()).toMatchObject({ phase: 'solving', runBudgetSecs: 30, schoolId: 'north' });
    await act(async () => {
      held.channels.progress!.onmessage?.({ solutionIndex: 1, elapsedSecs: 0.4 });
      held.channels.progress!.onmessage?.({ solutionIndex: 1, elapsedSecs: 0.6 });
      held.channels.progress!.onmessage?.({ solutionIndex: 2, elapsedSecs: 0.9 });
      held.channels.activity!.onmessage?.({ kind: 'rosterFound', iteration: 1, elapsedSecs: 0.4 });
    });
    expect(solve().improvements.map((i) => i.index)).toEqual([1, 2]);
    expect(solve().progress?.elapsedSecs).toBe(0.9);
    expect(solve().activities).toHaveLength(1);
    const roster = result('Optimal', 3);
    await act(async () => {
      held.reply.resolve(roster);
      await Promise.all([first!, second!]);
    });
    expect(solve()).toMatchObject({ phase: 'success', result: roster });
    expect(store().roster).toBe(roster);
    expect(toasts()).toEqual([]);
  });

  it('shows the run another page started, on load or when its own run is refused, and follows it to its end', async () => {
    for (const refused of [false, true]) {
      const followed = deferred<RosterSolution | null>();
      let running = !refused;
      const { solve, store, commands } = await mount({
        get_optimizer_run: () => (running ? { schoolId: 'north', maxSeconds: null, elapsedSecs: 12 } : null),
        follow_optimizer_run: () => followed.promise,
        run_optimizer: () => {
          running = true;
          return Promise.reject({ kind: 'setup', detail: 'the optimizer is already running' });
        },
      });
      // The refused run goes on as the followed one, until that ends.
      let started: Promise<void> = Promise.resolve();
      if (refused) {
        expect(solve().phase).toBe('idle');
        await act(async () => {
          started = solve().run('north');
        });
      }
      expect(solve()).toMatchObject({ phase: 'solving', schoolId: 'north', runBudgetSecs: null, error: null });
      expect(Date.now() - solve().startedAt!).toBeGreaterThanOrEqual(12_000);
      const roster = result('Optimal', 2);
      await act(async () => {
        followed.resolve(roster);
        await started;
      });
      expect(solve()).toMatchObject({ phase: 'success', result: roster });
      expect(store().roster).toBe(roster);
      expect(commands().filter((c) => c === 'follow_optimizer_run')).toHaveLength(1);
      cleanup();
    }
  });

  it('sends no cap as null and keeps the chosen cap for the next run', async () => {
    const { solve, calls } = await mount({ run_optimizer: () => result('Optimal', 1) });
    await act(async () => solve().setTimeoutSecs(null));
    await act(() => solve().run('north'));
    await act(() => solve().run('north'));
    const caps = calls.filter((c) => c.command === 'run_optimizer').map((c) => c.args.maxSeconds);
    expect(caps).toEqual([null, null]);
    expect(solve().runBudgetSecs).toBeNull();
  });

  it('does not hand a result to another school that became current during the run', async () => {
    const held = heldRun();
    const { solve, store } = await mount({ run_optimizer: held.handler });
    let run: Promise<void>;
    await act(async () => {
      run = solve().run('north');
    });
    await act(() => store().selectSchool('south'));
    await act(async () => {
      held.reply.resolve(result('Optimal', 2));
      await run!;
    });
    expect(store().current?.id).toBe('south');
    expect(store().roster).toBeNull();
    expect(solve()).toMatchObject({ phase: 'success', schoolId: 'north' });
  });

  it.each([
    ['a complete roster', () => result('Optimal', 3), 'Roster ready — see the optimizer'],
    ['an incomplete one', () => result('Incomplete', 3), 'Timetable saved, nearly complete — the optimizer lists the finishing touches'],
    ['no roster', () => result('Feasible', 0), 'No roster found within the time cap'],
    ['a failure', () => Promise.reject({ kind: 'setup', detail: 'no slots' }), 'The solve failed — see the optimizer'],
  ])('announces %s with one toast when the user is elsewhere', async (_case, reply, text) => {
    const { solve, go } = await mount({ run_optimizer: reply });
    await go('/teachers');
    await act(() => solve().run('north'));
    expect(toasts()).toEqual([text]);
  });

  it('shows the failure text and stops with a refused stop still marked', async () => {
    const held = heldRun();
    const { solve, calls } = await mount({ run_optimizer: held.handler, stop_optimizer: () => Promise.reject('not running') });
    let run: Promise<void>;
    await act(async () => {
      run = solve().run('north');
    });
    await act(() => solve().stop());
    expect(calls.map((c) => c.command)).toContain('stop_optimizer');
    expect(solve()).toMatchObject({ phase: 'solving', stopping: true });
    await act(async () => {
      held.reply.reject({ kind: 'service', detail: { kind: 'persistence', detail: 'disk full' } });
      await run!;
    });
    expect(solve()).toMatchObject({ phase: 'error', error: 'service: {"kind":"persistence","detail":"disk full"}', stopping: true });
    await act(async () => solve().dismiss());
    expect(solve().phase).toBe('idle');
    expect(solve().error).not.toBeNull();
  });

  it('holds a stop asked for before the run request went out and sends it right after that request', async () => {
    const held = heldRun();
    const { solve, commands, transport } = await mount({ run_optimizer: held.handler, stop_optimizer: () => null });
    const channelsOpen = deferred<void>();
    const createChannel = transport.createChannel;
    transport.createChannel = async () => {
      await channelsOpen.promise;
      return createChannel();
    };
    let run: Promise<void>;
    await act(async () => {
      run = solve().run('north');
    });
    await act(() => solve().stop());
    expect(commands()).not.toContain('stop_optimizer');
    expect(solve()).toMatchObject({ phase: 'solving', stopping: true });
    await act(async () => channelsOpen.resolve());
    expect(commands().slice(-2)).toEqual(['run_optimizer', 'stop_optimizer']);
    await act(async () => {
      held.reply.resolve(result('Feasible', 2));
      await run!;
    });
    expect(commands().filter((c) => c === 'stop_optimizer')).toHaveLength(1);
  });

  it('explores once at a time; a failed exploration keeps its error instead of an empty list', async () => {
    const gate = deferred<unknown>();
    let answer: () => unknown = () => gate.promise;
    const { solve, calls } = await mount({ explore_roster_alternatives: () => answer() });
    let pending: Promise<void>;
    await act(async () => {
      pending = solve().explore('north', 120);
      void solve().explore('north', 120);
    });
    expect(calls.filter((c) => c.command === 'explore_roster_alternatives')).toHaveLength(1);
    expect(calls.at(-1)?.args).toEqual({ schoolId: 'north', maxSeconds: 120 });
    expect(solve().exploring).toBe(true);
    await act(async () => {
      gate.resolve([[{ kind: 'addRooms' }], [{ kind: 'raiseWeeklyCap' }]]);
      await pending!;
    });
    expect(solve()).toMatchObject({ exploring: false, alternativesError: null });
    expect(solve().alternatives).toHaveLength(2);
    answer = () => Promise.reject({ kind: 'service', detail: 'solver crashed' });
    await act(() => solve().explore('north', 120));
    expect(solve()).toMatchObject({ exploring: false, alternativesError: 'service: solver crashed' });
  });
});

describe('pre-flight check', () => {
  afterEach(() => vi.useRealTimers());

  async function check(validate: Handlers[string], view: SchoolView, phase: SolvePhase = 'idle') {
    const fake = fakeTransport({ validate_roster: validate });
    const client = new ApiClient(fake.transport);
    const seen: { current: Preflight | null } = { current: null };
    function Probe({ record }: { record: SchoolView }) {
      seen.current = usePreflight(record, true, phase, client);
      return null;
    }
    const view0 = render(<Probe record={view} />);
    return { ...fake, seen: () => seen.current!, rerender: (record: SchoolView) => view0.rerender(<Probe record={record} />), unmount: view0.unmount };
  }

  it('runs from the first display, shows its report only after the minimum time and caches it per record', async () => {
    vi.useFakeTimers();
    const record = school({ id: 'north' });
    const issue = { code: 'VALIDATION_ROOMS_INSUFFICIENT', entityId: 's1', params: {} };
    const first = await check(() => ({ errors: [issue] }), record);
    expect(first.seen().running).toBe(true);
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(first.seen().running).toBe(true);
    await act(async () => vi.advanceTimersByTimeAsync(100));
    expect(first.seen()).toMatchObject({ running: false, outcome: { kind: 'report', issues: [issue] } });
    first.unmount();
    const again = await check(() => ({ errors: [] }), record);
    expect(again.seen()).toMatchObject({ running: false, outcome: { kind: 'report', issues: [issue] } });
    expect(again.calls).toHaveLength(0);
  });

  it('shows a failed check as failed, caches nothing, and runs again on retry', async () => {
    vi.useFakeTimers();
    const record = school({ id: 'south' });
    let reply: () => unknown = () => Promise.reject('command validate_roster is not available yet');
    const probe = await check(() => reply(), record);
    await act(async () => vi.advanceTimersByTimeAsync(2200));
    expect(probe.seen()).toMatchObject({ running: false, outcome: { kind: 'failed', error: 'command validate_roster is not available yet' } });
    expect(preflightCache.has(record)).toBe(false);
    reply = () => ({ errors: [] });
    await act(async () => probe.seen().retry());
    expect(probe.seen().running).toBe(true);
    await act(async () => vi.advanceTimersByTimeAsync(2200));
    expect(probe.seen()).toMatchObject({ running: false, outcome: { kind: 'report', issues: [] } });
    expect(probe.calls).toHaveLength(2);
  });

  it('drops a check whose record changed before it finished', async () => {
    vi.useFakeTimers();
    const before = school({ id: 'west' });
    const after = school({ id: 'west', name: 'West renamed' });
    const probe = await check(() => ({ errors: [] }), before);
    await act(async () => vi.advanceTimersByTimeAsync(500));
    probe.rerender(after);
    await act(async () => vi.advanceTimersByTimeAsync(2200));
    expect(preflightCache.has(before)).toBe(false);
    expect(preflightCache.has(after)).toBe(true);
  });

  it('starts no check while a run is solving', async () => {
    const probe = await check(() => ({ errors: [] }), school({ id: 'east' }), 'solving');
    expect(probe.seen().running).toBe(false);
    expect(probe.calls).toHaveLength(0);
  });

  // The overview reads the check while the optimizer page still shows the run's result.
  it.each<SolvePhase>(['success', 'error'])('checks once a run has ended (%s) and its result is still shown', async (phase) => {
    vi.useFakeTimers();
    const probe = await check(() => ({ errors: [] }), school({ id: `east-${phase}` }), phase);
    expect(probe.seen().running).toBe(true);
    await act(async () => vi.advanceTimersByTimeAsync(2200));
    expect(probe.seen()).toMatchObject({ running: false, outcome: { kind: 'report', issues: [] } });
    expect(probe.calls).toHaveLength(1);
  });
});
