import { afterEach, describe, expect, it, vi } from 'vitest';
import { browserShell } from '../src/ipc/browserShell';
import type { ShellServices } from '../src/ipc/transport';
import { nextStage, settleStage, transitionDirection, type StageState } from '../src/shell/pageStageState';
import { createShowMainWindow } from '../src/shell/showMainWindow';
import { sidebarCount } from '../src/shell/sidebarCounts';
import { pagePreloads, routeOrder, setupRoutes } from '../src/shell/routes';
import { school } from './fixtures';

describe('showMainWindow', () => {
  afterEach(() => vi.restoreAllMocks());

  it('retries after a failed show and shows once only after success', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const showWindow = vi.fn<() => Promise<void>>().mockRejectedValueOnce('not yet').mockResolvedValue(undefined);
    const shell: ShellServices = { ...browserShell, showWindow };
    const show = createShowMainWindow(async () => shell);
    await show('ready');
    expect(warn).toHaveBeenCalledWith('[tessaryn] window show failed (ready):', 'not yet');
    await show('failsafe');
    await show('failsafe');
    expect(showWindow).toHaveBeenCalledTimes(2);
    expect(console.info).toHaveBeenCalledWith('[tessaryn] window shown via failsafe');
  });

  it('does not start a second show while the first is pending', async () => {
    let finish!: () => void;
    const showWindow = vi.fn(() => new Promise<void>((done) => (finish = done)));
    vi.spyOn(console, 'info').mockImplementation(() => {});
    const show = createShowMainWindow(async () => ({ ...browserShell, showWindow }));
    const first = show('ready');
    await show('failsafe');
    await Promise.resolve();
    finish();
    await first;
    expect(showWindow).toHaveBeenCalledTimes(1);
  });
});

describe('routes', () => {
  it('keeps the ten setup pages and orders the sidebar from overview to settings', () => {
    expect(setupRoutes).toHaveLength(10);
    expect(routeOrder).toHaveLength(17);
    expect(routeOrder[0]).toBe('/overview');
    expect(routeOrder.slice(-2)).toEqual(['/events', '/settings']);
    expect([...pagePreloads.keys()].sort()).toEqual([...routeOrder].sort());
  });
});

describe('page stage', () => {
  const empty: StageState = { layers: [], activeKey: null, previousKey: null, direction: null };
  const go = (state: StageState, path: string, focus = false) => nextStage(state, path, path, focus);

  it.each([
    ['/results', '/teachers', false, 'up'],
    ['/teachers', '/results', false, 'down'],
    ['/teachers', '/results', true, null],
    [null, '/overview', false, null],
    ['/teachers', '/teachers', false, null],
    ['/nowhere', '/teachers', false, null],
  ] as const)('from %s to %s (focus %s) slides %s', (from, to, focus, direction) => {
    expect(transitionDirection(from, to, focus)).toBe(direction);
  });

  it('keeps setup pages alive and drops other pages once their slide has ended', () => {
    let state = go(empty, '/teachers');
    state = settleStage(go(state, '/rooms'));
    state = go(state, '/overview');
    expect(state.layers.map((l) => l.key)).toEqual(['/teachers', '/rooms', '/overview']);
    state = go(settleStage(state), '/results');
    expect(state.previousKey).toBe('/overview');
    expect(settleStage(state).layers.map((l) => l.key)).toEqual(['/teachers', '/rooms', '/results']);
  });

  it('a focus link changes page without an outgoing layer', () => {
    const state = go(go(empty, '/overview'), '/results', true);
    expect(state.previousKey).toBeNull();
    expect(state.layers.map((l) => l.key)).toEqual(['/results']);
  });

  it("replaces a kept page's element in place on return", () => {
    let state = go(empty, '/teachers');
    state = go(settleStage(state), '/rooms');
    state = nextStage(settleStage(state), '/teachers', 'teachers again', false);
    expect(state.layers.find((l) => l.key === '/teachers')?.element).toBe('teachers again');
    expect(state.layers.map((l) => l.key)).toEqual(['/teachers', '/rooms']);
  });
});

describe('sidebar counts', () => {
  it('shows none without a school and hides a zero count of complementary activities only', () => {
    expect(sidebarCount('/teachers', null)).toBeNull();
    const view = school();
    expect(sidebarCount('/teachers', view)).toBe(0);
    expect(sidebarCount('/complementaries', view)).toBeNull();
    expect(sidebarCount('/assignments', view)).toBeNull();
  });
});
