import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Translate } from '../src/i18n/language';
import { translate } from '../src/i18n/language';
import type { ValidationIssue } from '../src/ipc/types';
import { issueCategory, issueFixTarget, validationIssueText } from '../src/helpers/validationMessage';
import { rosterEditWarningText } from '../src/helpers/rosterEditWarning';
import { school, subject, teacher } from './fixtures';

// The key and its parameters, so the choice of text shows without the dictionary.
const t: Translate = (key, params) => `${key}${params ? JSON.stringify(params) : ''}`;
const view = school({
  subjects: [subject('math', 'Maths')],
  teachers: [teacher('ana', 'Ana Gil')],
  turns: [{ id: 'morning', name: 'Morning', position: 0 }],
});
const issue = (code: string, entityId: string, params: ValidationIssue['params'] = {}): ValidationIssue => ({ code, entityId, params });

describe('validation issue texts', () => {
  it.each([
    ['weekly total without slots', issue('VALIDATION_ON_CALL_UNDERSUPPLIED', 'morning', { required: 4, available: 2 }), 'validation.onCallUndersupplied'],
    ['weekly total when slots are all the turn\'s', issue('VALIDATION_ON_CALL_UNDERSUPPLIED', 'morning', { slots: 5, turnSlots: 5, required: 4, available: 2 }), 'validation.onCallUndersupplied'],
    ['one slot at once', issue('VALIDATION_ON_CALL_UNDERSUPPLIED', 'morning', { slots: 1, turnSlots: 5, required: 3, available: 2 }), 'validation.onCallConcurrent'],
    ['the peak slots', issue('VALIDATION_ON_CALL_UNDERSUPPLIED', 'morning', { slots: 3, turnSlots: 5, required: 6, available: 4 }), 'validation.onCallPeak'],
    ['a turn without slots', issue('VALIDATION_ON_CALL_EXCEEDS_TURN_SLOTS', 'ana', { turnId: 'morning', assigned: 2, slots: 0 }), 'validation.onCallTurnWithoutSlots'],
    ['more duties than turn slots', issue('VALIDATION_ON_CALL_EXCEEDS_TURN_SLOTS', 'ana', { turnId: 'morning', assigned: 4, slots: 3 }), 'validation.onCallExceedsTurnSlots'],
    ['fixed blocks of a requirement', issue('VALIDATION_FIXED_BLOCKS_DAYS_UNREACHABLE', 'g', { subjectId: 'math', needed: 4, available: 3, runLength: 2 }), 'validation.fixedBlocksDaysRequirement'],
    ['fixed blocks of an elective', issue('VALIDATION_FIXED_BLOCKS_DAYS_UNREACHABLE', 'e', { needed: 4, available: 3, runLength: 2 }), 'validation.fixedBlocksDaysElective'],
  ])('%s', (_name, given, key) => {
    expect(validationIssueText(t, view, given).startsWith(`${key}{`)).toBe(true);
  });

  it('names the entities in English, and "(unknown)" for one that is gone', () => {
    const english: Translate = (key, params) => translate('en', key, params);
    expect(validationIssueText(english, view, issue('VALIDATION_ROOMS_INSUFFICIENT', 'math', { required: 5, available: 3 }))).toBe(
      'Maths needs 5 room-sessions a week but its specialised rooms only provide 3.',
    );
    expect(validationIssueText(english, view, issue('VALIDATION_TEACHER_OVERSUBSCRIBED', 'gone', { required: 30, capacity: 25 }))).toBe(
      '(unknown) is assigned 30 weekly slots but can teach at most 25.',
    );
    expect(validationIssueText(english, view, issue('VALIDATION_ON_CALL_UNDERSUPPLIED', 'morning', { slots: 3, turnSlots: 5, required: 6, available: 4 }))).toBe(
      'In the Morning turn, the 3 slots with the highest on-call demand need 6 duties, but teachers can cover at most 4 of them.',
    );
  });

  it('shows an unknown code as itself, in other issues, without a fix', () => {
    const odd = issue('VALIDATION_SOMETHING_NEW', 'x');
    expect(validationIssueText(t, view, odd)).toBe('VALIDATION_SOMETHING_NEW');
    expect(issueCategory(odd.code)).toBe('unknown');
    expect(issueFixTarget(odd)).toBeNull();
  });

  // The codes the core's rules raise, read from their sources: a code left out here would show
  // as itself, in other issues, without a fix.
  const coreFolder = resolve(__dirname, '../../application/src/validation');
  const coreCodes = [
    ...new Set(
      readdirSync(coreFolder)
        .filter((name) => name.endsWith('.cpp'))
        .flatMap((name) => [...readFileSync(join(coreFolder, name), 'utf8').matchAll(/"(VALIDATION_[A-Z_]+)"/g)].map((match) => match[1])),
    ),
  ].sort();

  it('knows every code the core raises', () => {
    expect(coreCodes.length).toBeGreaterThan(10);
    expect(coreCodes.filter((code) => issueCategory(code) === 'unknown')).toEqual([]);
    expect(coreCodes.filter((code) => validationIssueText(t, view, issue(code, 'x')) === code)).toEqual([]);
  });

  it.each([
    [issue('VALIDATION_TEACHER_OVERSUBSCRIBED', 'ana'), { route: '/teachers', focus: 'ana' }],
    [issue('VALIDATION_ROOMS_INSUFFICIENT', 'math'), { route: '/rooms', focus: null }],
    [issue('VALIDATION_ON_CALL_SLOTS_WITHOUT_TURN', 'x'), { route: '/bell-schedule', focus: 'turns-assign' }],
    [issue('VALIDATION_ON_CALL_BLOCKED_IN_TURN', 'ana'), { route: '/bell-schedule', focus: 'turns-matrix' }],
  ])('fix target of %j', (given, target) => {
    expect(issueFixTarget(given)).toEqual(target);
  });
});

describe('roster edit warnings', () => {
  it('names the teacher and fills the figures', () => {
    const english: Translate = (key, params) => translate('en', key, params);
    expect(rosterEditWarningText(english, view, issue('ROSTER_EDIT_ON_CALL_OVER_TARGET', 'ana', { assigned: 3, target: 2 }))).toBe(
      'Ana Gil would have 3 on-call slots in this turn; the target is 2',
    );
    expect(rosterEditWarningText(english, view, issue('ROSTER_EDIT_NEW', 'ana'))).toBe('ROSTER_EDIT_NEW');
  });
});
