import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReactNode } from 'react';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { setPageLanguage } from '../src/i18n/language';
import { formatServiceError } from '../src/ipc/formatServiceError';
import type { ElasticSnapshot, OptimizerActivityEvent } from '../src/ipc/types';
import { ActivityLog, Scoreboard } from '../src/optimizer/ActivityPanels';
import { SolveErrorView, SolveStatusCard, type SolveStatusCardProps } from '../src/optimizer/SolveStatusCard';
import type { PageQualityReport } from '../src/solve/qualityReport';
import { classGroup, elasticSnapshot, school as schoolFixture, subject } from './fixtures';

const chime = vi.hoisted(() => vi.fn());
vi.mock('../src/solve/playSolveChime', () => ({ playSolveChime: chime }));

import { SolveBell } from '../src/solve/SolveBell';

setPageLanguage('en');
beforeEach(() => {
  localStorage.setItem('tessaryn.language', 'en');
  chime.mockClear();
});
afterEach(() => vi.useRealTimers());

const inEnglish = (node: ReactNode) => render(<I18nProvider>{node}</I18nProvider>);
const text = () => document.body.textContent ?? '';

const quality: PageQualityReport = {
  gapsTotal: 3,
  softHonored: 1,
  softTotal: 2,
  strongHonored: 0,
  strongTotal: 0,
  blockedCount: 0,
  inSchoolOverMax: 0,
  inSchoolMax: null,
  teacherCount: 4,
};

function card(overrides: Partial<SolveStatusCardProps> = {}) {
  const props: SolveStatusCardProps = {
    mode: 'done',
    hasSolution: true,
    status: 'Feasible',
    scale: { sessions: 40, teachers: 4, groups: 2 },
    budgetSecs: 30,
    quality,
    solutions: 3,
    elapsedSecs: 12.4,
    startedAt: null,
    stopping: false,
    unsaved: false,
    solverFailure: null,
    onStop: vi.fn(),
    onDismiss: vi.fn(),
    onViewResults: vi.fn(),
    ...overrides,
  };
  inEnglish(<SolveStatusCard {...props} />);
  return props;
}

describe('status card', () => {
  it.each([
    ['an incomplete result with sessions', { status: 'Incomplete' as const }, 'Your timetable is saved — nearly complete', 'View results'],
    ['an infeasible result without sessions', { status: 'Infeasible' as const, hasSolution: false }, 'No possible schedule with these conditions', 'Close'],
    ['a result without sessions', { status: 'Unknown' as const, hasSolution: false }, 'Not enough time to build the schedule', 'Close'],
    ['a complete result', {}, 'Your schedule is ready', 'View results'],
    ['a run still searching', { mode: 'solving' as const, hasSolution: false, status: null }, 'Building the schedule…', 'Stop & keep best'],
    ['a run with a solution', { mode: 'solving' as const, status: null }, 'Shaping the schedule', 'Stop & keep best'],
  ])('shows %s', (_case, overrides, title, button) => {
    card(overrides);
    expect(screen.getByRole('heading').textContent).toBe(title);
    expect(document.querySelector('.solve-card-foot button')?.textContent).toBe(button);
  });

  it.each([
    ['timeCap', 'A few sessions could not be placed within the time cap.'],
    ['impossible', 'This school cannot have a complete timetable as it is set up, as the proof below shows.'],
    ['rulesBent', "Every session is placed, but only by bending a rule, such as a teacher's blocked slot"],
  ] as const)('says what left an incomplete result incomplete: %s', (cause, body) => {
    card({ status: 'Incomplete', incompleteCause: cause });
    expect(document.querySelector('.solve-card p.muted')?.textContent).toContain(body);
  });

  it('names the class group and the subject of a failed run by the names the school gives them', () => {
    const group = '16500ebd-0000-4000-8000-000000000001';
    const maths = '717b2b1e-0000-4000-8000-000000000002';
    const other = '99999999-0000-4000-8000-000000000003';
    const school = schoolFixture({ subjects: [subject(maths, 'Maths')], classGroups: [classGroup(group, [], '1A')] });
    const error = formatServiceError({ kind: 'setup', detail: `no valid room found for class group ${group} subject ${maths}` });
    inEnglish(<SolveErrorView error={`${error} (${other})`} school={school} onRetry={vi.fn()} onClose={vi.fn()} />);
    expect(document.querySelector('.solve-error-text')?.textContent).toBe(`No room can hold Maths for 1A. (${other})`);
  });

  it('chimes for a complete result but keeps the incomplete one silent', () => {
    card();
    expect(chime).toHaveBeenCalledTimes(1);
    chime.mockClear();
    card({ status: 'Incomplete' });
    expect(chime).not.toHaveBeenCalled();
  });

  it('lists only the details that apply', () => {
    card();
    fireEvent.click(screen.getByRole('button', { name: /View details/ }));
    const terms = [...document.querySelectorAll('.solve-card-details dt')].map((e) => e.textContent);
    expect(terms).toEqual(['Status', 'Teacher gaps', 'Preferences honored', 'Compute time']);
    expect(text()).toContain('1/2 soft · 0/0 strong');
    expect(text()).toContain('12 s');
  });

  it('adds blocked slots and the in-school cap when the school has them', () => {
    card({ status: 'Optimal', quality: { ...quality, softTotal: 0, softHonored: 0, blockedCount: 2, inSchoolMax: 25, inSchoolOverMax: 1 } });
    fireEvent.click(screen.getByRole('button', { name: /View details/ }));
    const rows = [...document.querySelectorAll('.solve-card-details div')].map((e) => e.textContent);
    expect(rows).toEqual(['StatusOptimal', 'Teacher gaps3', 'Blocked slots2 (always respected)', 'In-school hours1 of 4 over 25 h', 'Compute time12 s']);
  });

  it('ticks the clock against the budget, or without one for no cap', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(100_000);
    card({ mode: 'solving', startedAt: 100_000 - 65_000, budgetSecs: 120 });
    expect(document.querySelector('.solve-card-clock')?.textContent).toBe('1 min 5 s / 2 min');
    await act(async () => vi.advanceTimersByTimeAsync(1000));
    expect(document.querySelector('.solve-card-clock')?.textContent).toBe('1 min 6 s / 2 min');
  });

  it('keeps Stop disabled while stopping, and says when a result was not stored', () => {
    card({ mode: 'solving', stopping: true, budgetSecs: null, startedAt: Date.now() });
    expect((screen.getByRole('button', { name: 'Stopping…' }) as HTMLButtonElement).disabled).toBe(true);
    expect(document.querySelector('.solve-card-clock')?.textContent).not.toContain('/');
  });

  it('warns about an unsaved result', () => {
    card({ unsaved: true });
    expect(text()).toContain('This roster could not be saved, so it cannot be exported or edited by hand.');
  });

  it.each([
    ['a complete result', {}],
    ['an incomplete result', { status: 'Incomplete' as const }],
  ])('says with %s that the solver failed during the run, and why', (_case, overrides) => {
    card({ ...overrides, solverFailure: 'internal solver failure: clasp ended without a result' });
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain('The solver failed during the run, so this is the best roster it found before that.');
    expect(alert.querySelector('pre')?.textContent).toBe('internal solver failure: clasp ended without a result');
  });

  it('raises no alert for a run whose solver did not fail', () => {
    card();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('solve bell', () => {
  it('chimes once per arrival at done, never when silent, and gives each bell its own gradients', () => {
    const view = inEnglish(
      <>
        <SolveBell phase="done" />
        <SolveBell phase="done" silent />
      </>,
    );
    expect(chime).toHaveBeenCalledTimes(1);
    const ids = [...document.querySelectorAll('linearGradient')].map((e) => e.id);
    expect(new Set(ids).size).toBe(2);
    view.rerender(
      <I18nProvider>
        <SolveBell phase="solving" />
        <SolveBell phase="done" />
      </I18nProvider>,
    );
    view.rerender(
      <I18nProvider>
        <SolveBell phase="done" />
        <SolveBell phase="done" />
      </I18nProvider>,
    );
    expect(chime).toHaveBeenCalledTimes(3);
  });
});

const snapshot = (overrides: Partial<ElasticSnapshot>): OptimizerActivityEvent =>
  elasticSnapshot({ elapsedSecs: 3, sessionsPlaced: 10, sessionsTotal: 10, teacherBlocksKept: 1, teacherBlocksTotal: 4, ...(overrides as Record<string, number>) });

describe('activity panels', () => {
  it('scores only the measures with a total, marking the met ones', () => {
    inEnglish(<Scoreboard activities={[snapshot({ sessionsPlaced: 1 }), snapshot({})]} />);
    const rows = [...document.querySelectorAll('.score-row')].map((row) => [row.querySelector('.score-label')?.textContent, row.className]);
    expect(rows).toEqual([
      ['Sessions placed', 'score-row is-ok'],
      ['Teacher blocked slots kept', 'score-row is-short'],
    ]);
  });

  it('opens the log with its entries, six items of a cut and the rest counted', () => {
    const cut: OptimizerActivityEvent = { kind: 'patternCut', iteration: 1, elapsedSecs: 65, pinCount: 8, days: [1], items: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'] };
    inEnglish(<ActivityLog activities={[{ kind: 'rosterFound', iteration: 1, elapsedSecs: 2.7 }, cut]} />);
    const toggle = screen.getByRole('button', { name: /Activity log \(2\)/ });
    expect(document.querySelector('.activity-list')).toBeNull();
    fireEvent.click(toggle);
    const entries = [...document.querySelectorAll('.activity-entry')].map((e) => e.textContent);
    expect(entries).toEqual(['2 sRoster found on proposal #1', '1 min 5 sConflict on Tuesday: 8 placements ruled outa · b · c · d · e · f +2 more']);
  });
});
