import { describe, expect, it } from 'vitest';
import { translate } from '../src/i18n/language';
import type { Translate } from '../src/i18n/language';
import {
  classGroupDeleteImpact,
  departmentDeleteImpact,
  electiveBlockDeleteImpact,
  electiveSubjectRemovalImpact,
  requirementDeleteImpact,
  simultaneousMemberRemovalImpact,
  subjectDeleteImpact,
  teacherDeleteImpact,
  timeSlotDeleteImpact,
} from '../src/helpers/deleteImpact';
import { classGroup, elective, electiveMember, requirement, requirementView, school, subject, teacher } from './fixtures';

// Lines as "key=count" so the tests read without the dictionary texts.
const t: Translate = (key, params) => (params ? `${key}=${params.count}` : key);

describe('removal impact', () => {
  it('a subject that only fills an elective block in a pair group takes the block and the group', () => {
    const view = school({
      subjects: [subject('art')],
      classGroups: [classGroup('1a', [requirementView('math')])],
      electives: [elective('arts', ['art'], ['1a'])],
      simultaneousGroups: [{ id: 'g', name: 'g', members: [electiveMember('arts'), requirement('1a', 'math')] }],
    });
    expect(subjectDeleteImpact(view, 'art', t)).toEqual([
      'deleteImpact.subjectElectives=1',
      'deleteImpact.electivesDeleted=1',
      'deleteImpact.simultaneousDeleted=1',
    ]);
  });

  it('a subject counts every requirement and the follows links that lose a side', () => {
    const view = school({
      classGroups: [classGroup('1a', [requirementView('math')]), classGroup('1b', [requirementView('math'), requirementView('art')])],
      electives: [elective('mix', ['math', 'art'], ['1a'])],
      followsGroups: [{ id: 'f', name: 'f', before: requirement('1b', 'art'), after: requirement('1b', 'math'), allowBreak: false }],
    });
    expect(subjectDeleteImpact(view, 'math', t)).toEqual([
      'deleteImpact.subjectRequirements=2',
      'deleteImpact.subjectElectives=1',
      'deleteImpact.followsDeleted=1',
    ]);
  });

  it('a teacher counts each assignment once, even as both teacher and co-teacher', () => {
    const view = school({
      teachers: [teacher('ana')],
      classGroups: [classGroup('1a', [requirementView('math', 'ana', 'ana'), requirementView('art', 'bob', 'ana')])],
      electives: [elective('e', ['music'], ['1a'], 'ana')],
      teacherSlotAvoidances: [{ teacherId: 'ana', timeSlotId: 's', level: 'Soft' }],
    });
    expect(teacherDeleteImpact(view, 'ana', t)).toEqual(['deleteImpact.teacherAssignments=3', 'deleteImpact.teacherAvoidances=1']);
  });

  it('a teacher with only two slot preferences gives one line', () => {
    const view = school({
      teacherSlotAvoidances: [
        { teacherId: 'ana', timeSlotId: 's1', level: 'Soft' },
        { teacherId: 'ana', timeSlotId: 's2', level: 'Blocked' },
      ],
    });
    expect(teacherDeleteImpact(view, 'ana', t)).toEqual(['deleteImpact.teacherAvoidances=2']);
  });

  it('a department unlinks its subjects and teachers', () => {
    const view = school({ subjects: [subject('m', 'm', 'M', 'sci')], teachers: [teacher('a', 'a', 'sci'), teacher('b', 'b', 'sci')] });
    expect(departmentDeleteImpact(view, 'sci', t)).toEqual(['deleteImpact.departmentSubjects=1', 'deleteImpact.departmentTeachers=2']);
  });

  it('a class group counts a follows group with both sides in it once', () => {
    const view = school({
      classGroups: [classGroup('1a', [requirementView('math'), requirementView('art')])],
      electives: [elective('solo', ['music'], ['1a']), elective('shared', ['music'], ['1a', '1b'])],
      followsGroups: [{ id: 'f', name: 'f', before: requirement('1a', 'math'), after: requirement('1a', 'art'), allowBreak: true }],
      simultaneousGroups: [{ id: 'g', name: 'g', members: [electiveMember('shared'), requirement('1b', 'x')] }],
    });
    expect(classGroupDeleteImpact(view, '1a', t)).toEqual([
      'deleteImpact.classRequirements=2',
      'deleteImpact.subjectElectives=2',
      'deleteImpact.electivesDeleted=1',
      'deleteImpact.followsDeleted=1',
    ]);
    expect(classGroupDeleteImpact(view, 'unknown', t)).toEqual([]);
  });

  it('a time slot clears its preferences and blocks', () => {
    const view = school({
      teacherSlotAvoidances: [{ teacherId: 'a', timeSlotId: 's', level: 'Soft' }],
      classGroupSlotBlocks: [{ classGroupId: '1a', timeSlotId: 's' }, { classGroupId: '1b', timeSlotId: 's' }, { classGroupId: '1b', timeSlotId: 't' }],
    });
    expect(timeSlotDeleteImpact(view, 's', t)).toEqual(['deleteImpact.timeSlotAvoidances=1', 'deleteImpact.timeSlotBlocks=2']);
  });

  it('an elective block and a requirement take the groups that depend on them', () => {
    const view = school({
      simultaneousGroups: [
        { id: 'pair', name: 'pair', members: [electiveMember('e'), requirement('1a', 'm')] },
        { id: 'trio', name: 'trio', members: [electiveMember('e'), requirement('1a', 'm'), requirement('1b', 'm')] },
      ],
      followsGroups: [{ id: 'f', name: 'f', before: electiveMember('e'), after: requirement('1b', 'm'), allowBreak: false }],
    });
    expect(electiveBlockDeleteImpact(view, 'e', t)).toEqual(['deleteImpact.simultaneousDeleted=1', 'deleteImpact.followsDeleted=1']);
    expect(requirementDeleteImpact(view, '1a', 'm', t)).toEqual(['deleteImpact.simultaneousDeleted=1']);
  });

  it('removing an elective subject matters only when it is the block\'s last', () => {
    const view = school({ simultaneousGroups: [{ id: 'g', name: 'g', members: [electiveMember('e'), requirement('1a', 'm')] }] });
    expect(electiveSubjectRemovalImpact(view, elective('e', ['art', 'music'], ['1a']), 'art', t)).toEqual([]);
    expect(electiveSubjectRemovalImpact(view, elective('e', ['art'], ['1a']), 'art', t)).toEqual([
      'deleteImpact.electiveBlockCleared',
      'deleteImpact.simultaneousDeleted=1',
    ]);
  });

  it('a simultaneous group of three loses nothing when a member goes; one of two is deleted', () => {
    const members = [electiveMember('a'), electiveMember('b'), electiveMember('c')];
    expect(simultaneousMemberRemovalImpact({ id: 'g', name: 'g', members }, t)).toEqual([]);
    expect(simultaneousMemberRemovalImpact({ id: 'g', name: 'g', members: members.slice(0, 2) }, t)).toEqual([
      'deleteImpact.simultaneousGroupCleared',
    ]);
  });

  it('passes the count to the dictionary text', () => {
    const english: Translate = (key, params) => translate('en', key, params);
    const view = school({ teacherSlotAvoidances: [{ teacherId: 'a', timeSlotId: 's', level: 'Soft' }] });
    expect(teacherDeleteImpact(view, 'a', english)).toEqual(['Slot preferences that will be cleared: 1']);
  });
});
