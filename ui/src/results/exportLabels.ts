import type { Translate } from '../i18n/language';
import type { ExportLabels } from '../ipc/types';

/** The texts the PDF export writes, in the current language; the options count keeps its placeholder. */
export function exportLabels(t: Translate): ExportLabels {
  return {
    monday: t('day.Monday'),
    tuesday: t('day.Tuesday'),
    wednesday: t('day.Wednesday'),
    thursday: t('day.Thursday'),
    friday: t('day.Friday'),
    saturday: t('day.Saturday'),
    sunday: t('day.Sunday'),
    classSchedule: t('export.classSchedule'),
    teacherSchedule: t('export.teacherSchedule'),
    roomSchedule: t('export.roomSchedule'),
    onCallSchedule: t('export.onCallSchedule'),
    classesFolder: t('export.classesFolder'),
    teachersFolder: t('export.teachersFolder'),
    roomsFolder: t('export.roomsFolder'),
    onCall: t('results.onCallLabel'),
    breakLabel: t('export.break'),
    optionsOne: t('results.optionsCountOne'),
    optionsMany: t('results.optionsCountMany'),
  };
}
