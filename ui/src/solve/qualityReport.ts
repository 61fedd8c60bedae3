import { countInSchoolSlots, slotKey, teacherBusyKeys, type InSchoolInput } from '../helpers/inSchool';

export interface QualityReport {
  gapsTotal: number;
  softHonored: number;
  softTotal: number;
  strongHonored: number;
  strongTotal: number;
  blockedCount: number;
}

export interface PageQualityReport extends QualityReport {
  inSchoolOverMax: number;
  inSchoolMax: number | null;
  teacherCount: number;
}

/** Teacher gaps and honoured slot avoidances of a roster; break slots are never gaps. */
export function rosterQualityReport(input: InSchoolInput): QualityReport {
  const { school } = input;
  const busy = teacherBusyKeys(input);
  const report: QualityReport = { gapsTotal: 0, softHonored: 0, softTotal: 0, strongHonored: 0, strongTotal: 0, blockedCount: 0 };

  const slotsById = new Map(school.bellSchedule.map((slot) => [slot.id, slot]));
  for (const avoidance of school.teacherSlotAvoidances) {
    if (avoidance.level === 'Blocked') {
      report.blockedCount += 1;
      continue;
    }
    const slot = slotsById.get(avoidance.timeSlotId);
    const honored = !slot || !busy.get(avoidance.teacherId)?.has(slotKey(slot.dayOfWeek, slot.startTime));
    if (avoidance.level === 'Soft') {
      report.softTotal += 1;
      if (honored) report.softHonored += 1;
    } else {
      report.strongTotal += 1;
      if (honored) report.strongHonored += 1;
    }
  }

  const classStarts = new Map<string, string[]>();
  for (const slot of school.bellSchedule) {
    if (slot.kind !== 'Class') continue;
    const starts = classStarts.get(slot.dayOfWeek) ?? [];
    starts.push(slot.startTime);
    classStarts.set(slot.dayOfWeek, starts);
  }
  for (const starts of classStarts.values()) starts.sort();
  for (const keys of busy.values()) {
    for (const [day, starts] of classStarts) {
      const taken = starts.map((start) => keys.has(slotKey(day, start)));
      const first = taken.indexOf(true);
      if (first < 0) continue;
      const last = taken.lastIndexOf(true);
      for (let i = first + 1; i < last; i++) if (!taken[i]) report.gapsTotal += 1;
    }
  }
  return report;
}

/** The report with the weekly in-school figures the page adds. */
export function pageQualityReport(input: InSchoolInput): PageQualityReport {
  const counts = countInSchoolSlots(input);
  const max = counts.max;
  let over = 0;
  if (max !== null) for (const count of counts.byTeacher.values()) if (count > max) over += 1;
  return { ...rosterQualityReport(input), inSchoolMax: max, inSchoolOverMax: over, teacherCount: input.school.teachers.length };
}
