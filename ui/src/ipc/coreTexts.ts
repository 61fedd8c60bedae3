import type { TextKey, TextParams } from '../i18n/language';

// The texts the core writes into its errors that the page knows, each with the page's own text
// for it. The match's groups fill the placeholders named beside the pattern, in order; ids stay
// ids here (the optimizer page names them from the school).
export const KNOWN_CORE_TEXTS: readonly { kinds: readonly string[]; pattern: RegExp; key: TextKey; params?: readonly string[] }[] = [
  { kinds: ['persistence'], pattern: /^school not found$/, key: 'coreError.schoolNotFound' },
  { kinds: ['persistence'], pattern: /^io: (.+): the disk is full$/s, key: 'coreError.diskFull' },
  { kinds: ['export'], pattern: /^io error: the disk is full: (.+)$/s, key: 'coreError.exportDiskFull', params: ['path'] },
  { kinds: ['export'], pattern: /^io error: writing is not allowed: (.+)$/s, key: 'coreError.exportNotWritable', params: ['path'] },
  { kinds: ['persistence'], pattern: /^version conflict: expected (\d+), found (\d+)$/, key: 'coreError.versionConflict', params: ['expected', 'found'] },
  { kinds: ['invalidArgument'], pattern: /^start_time must be HH:MM$/, key: 'coreError.startTimeFormat' },
  { kinds: ['invalidArgument'], pattern: /^end_time must be HH:MM$/, key: 'coreError.endTimeFormat' },
  { kinds: ['invalidArgument'], pattern: /^name is required$/, key: 'coreError.nameRequired' },
  { kinds: ['invalidArgument'], pattern: /^copy name must be different$/, key: 'coreError.copyNameSame' },
  { kinds: ['invalidArgument'], pattern: /^no pins given$/, key: 'coreError.noPins' },
  { kinds: ['invalidArgument'], pattern: /^no roster stored for version (\d+)$/, key: 'coreError.noRosterForVersion', params: ['version'] },
  { kinds: ['invalidArgument'], pattern: /^no roster to export$/, key: 'coreError.noRosterToExport' },
  { kinds: ['invalidArgument'], pattern: /^the optimizer is running for this school; edit its rosters once the run has ended$/, key: 'coreError.editDuringRun' },
  // A hand edit made on a roster that changed since the page drew it (in another window).
  { kinds: ['invalidArgument'], pattern: /^teacher is already on call in that slot$/, key: 'coreError.alreadyOnCall' },
  { kinds: ['invalidArgument'], pattern: /^teacher is not on call in that slot$/, key: 'coreError.notOnCall' },
  { kinds: ['invalidArgument'], pattern: /^teacher already has that activity in that slot$/, key: 'coreError.alreadyInActivity' },
  { kinds: ['invalidArgument'], pattern: /^no such complementary session for that teacher$/, key: 'coreError.activityNoLongerThere' },
  { kinds: ['invalidArgument'], pattern: /^the output folder does not exist: (.+)$/s, key: 'coreError.outputFolderMissing', params: ['folder'] },
  { kinds: ['invalidArgument'], pattern: /^the repaired slot no longer exists$/, key: 'coreError.repairSlotGone' },
  { kinds: ['invalidArgument'], pattern: /^this repair predates one-click apply$/, key: 'coreError.repairTooOld' },
  { kinds: ['setup'], pattern: /^the optimizer is already running$/, key: 'coreError.optimizerRunning' },
  { kinds: ['setup'], pattern: /^class group (\S+) subject (\S+) has no teacher assigned$/, key: 'coreError.requirementWithoutTeacher', params: ['group', 'subject'] },
  { kinds: ['setup'], pattern: /^elective block (\S+) subject (\S+) has no teacher assigned$/, key: 'coreError.electiveSubjectWithoutTeacher', params: ['block', 'subject'] },
  { kinds: ['setup'], pattern: /^no valid room found for class group (\S+) subject (\S+)$/, key: 'coreError.noRoomForRequirement', params: ['group', 'subject'] },
  { kinds: ['setup'], pattern: /^no valid room found for elective block (\S+) subject (\S+)$/, key: 'coreError.noRoomForElectiveSubject', params: ['block', 'subject'] },
  { kinds: ['setup'], pattern: /^pre-assigned teacher (\S+) not found in teacher list$/, key: 'coreError.teacherNotFound', params: ['teacher'] },
  { kinds: ['setup'], pattern: /^the pin on (\S+) references a session that no longer exists at its pinned slot$/, key: 'coreError.stalePin', params: ['owner'] },
];

/** The page's own text for an error text of the core, as a key and its values; null for a text it does not know. */
export function knownCoreText(kind: string, detail: string): { key: TextKey; params: TextParams } | null {
  for (const known of KNOWN_CORE_TEXTS) {
    if (!known.kinds.includes(kind)) continue;
    const match = known.pattern.exec(detail);
    if (!match) continue;
    const params: TextParams = {};
    (known.params ?? []).forEach((name, i) => (params[name] = match[i + 1]));
    return { key: known.key, params };
  }
  return null;
}
