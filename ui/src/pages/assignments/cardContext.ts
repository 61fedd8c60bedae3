import type { Option } from '../../controls/options';
import type { SchoolView, SubjectView } from '../../ipc/types';
import type { MutateSchool } from '../../school/SchoolProvider';

/** What every part of a class group's assignments card reads and changes. */
export interface CardContext {
  school: SchoolView;
  subjectsById: Map<string, SubjectView>;
  teacherOptions: Option[];
  classDays: number;
  capacity: number;
  mutate: MutateSchool;
}
