import { describe, expect, it } from 'vitest';
import { formatServiceError } from '../src/ipc/formatServiceError';
import { setPageLanguage } from '../src/i18n/language';

describe('formatServiceError', () => {
  setPageLanguage('en');
  it.each([
    ['a known domain code reads its dictionary text', { kind: 'domain', detail: { code: 'DuplicatedSubjectName' } }, 'Another subject already has that name.'],
    ['a domain code without a text reads as the code', { kind: 'domain', detail: { code: 'NotARealDomainError' } }, 'NotARealDomainError'],
    ['a domain error without a code shows its JSON', { kind: 'domain', detail: { message: 'x' } }, 'domain: {"message":"x"}'],
    ['a persistence error shows its detail', { kind: 'persistence', detail: 'school not found' }, 'school not found'],
    ['an argument refusal shows its detail', { kind: 'invalidArgument', detail: 'name is required' }, 'name is required'],
    ['an export error carries its kind', { kind: 'export', detail: 'io error: x' }, 'export: io error: x'],
    ['an optimizer setup error', { kind: 'setup', detail: 'y' }, 'setup: y'],
    ['an optimizer service error wraps its JSON', { kind: 'service', detail: { detail: 'gone', kind: 'persistence' } }, 'service: {"detail":"gone","kind":"persistence"}'],
    ['a thrown exception gives its message', new Error('boom'), 'boom'],
    ['a plain text refusal stays as it is', 'missing field `name`', 'missing field `name`'],
    ['an unknown command refusal', 'Command nope not found', 'Command nope not found'],
  ])('%s', (_name, error, expected) => {
    expect(formatServiceError(error)).toBe(expected);
  });

  it('fills the group name of a locked requirement', () => {
    const error = {
      kind: 'domain',
      detail: { code: 'RequirementLockedBySimultaneousGroup', message: { groupName: 'Languages' } },
    };
    expect(formatServiceError(error)).toContain('Languages');
  });
});
