import { describe, expect, it } from 'vitest';
import { translate } from '../src/i18n/language';
import type { ComplementaryActivityView, ComplementaryParticipants } from '../src/ipc/types';
import { complementarySearchText, participantsSummary } from '../src/pages/complementaries/complementaryText';
import { canSubmitComplementary, initialComplementaryForm } from '../src/pages/complementaries/NewComplementaryActivityDialog';
import { teacher } from './fixtures';

const teachers = [teacher('t1', 'Ana Pérez'), teacher('t2', 'Bo Li')];
const teachersById = new Map(teachers.map((one) => [one.id, one]));
const t = (key: Parameters<typeof translate>[1], params?: Parameters<typeof translate>[2]) => translate('en', key, params);

const activity = (participants: ComplementaryParticipants): ComplementaryActivityView => ({
  id: 'a1',
  name: 'Family attention',
  code: 'FA',
  color: '#2f4ea8',
  weeklyHours: 1,
  participants,
  scheduling: 'independent',
  countsAsTeachingLoad: false,
});

describe('complementary activities', () => {
  const specific = (...teacherIds: string[]): ComplementaryParticipants => ({ kind: 'specific', teacherIds });
  it.each([
    [{ kind: 'all' } as ComplementaryParticipants, 'All teachers'],
    [specific('t2'), 'Bo Li'],
    [specific('gone'), '1 teacher'],
    [specific(), '0 teachers'],
    [specific('t1', 't2'), '2 teachers'],
  ])('participants %j read %s', (participants, text) => {
    expect(participantsSummary(activity(participants), teachersById, t)).toBe(text);
  });

  it('searches every teacher for "all", only the listed ones otherwise, never across two items', () => {
    const all = complementarySearchText(activity({ kind: 'all' }), teachersById, teachers);
    const listed = complementarySearchText(activity({ kind: 'specific', teacherIds: ['t2', 'gone'] }), teachersById, teachers);
    expect(all).toContain('perez');
    expect(listed).not.toContain('perez');
    expect(listed).toContain('boli');
    expect(all.includes('fafamily')).toBe(false);
  });

  it.each([
    ['Tutoring', '', 1, true],
    ['Tutoring', 'TU', 1, true],
    ['  ', '', 1, false],
    ['Tutoring', 'TUTOR', 1, false],
    ['Tutoring', 'T1', 1, false],
    ['Tutoring', '', 0, false],
  ])('name %j, code %j, %i hours: can submit %s', (name, code, weeklyHours, ok) => {
    expect(canSubmitComplementary({ ...initialComplementaryForm('#000000'), name, code, weeklyHours })).toBe(ok);
  });
});
