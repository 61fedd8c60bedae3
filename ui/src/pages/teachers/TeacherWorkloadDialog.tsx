import { useMemo, type CSSProperties, type ReactNode } from 'react';
import { useCursorTooltip, type TooltipBind } from '../../controls/CursorTooltip';
import { TrashIcon } from '../../controls/TrashIcon';
import { Modal } from '../../feedback/Modal';
import { useI18n } from '../../i18n/I18nProvider';
import { countText, type TextKey, type Translate } from '../../i18n/language';
import type { SchoolView, TeacherView } from '../../ipc/types';
import { DetailDialogHead } from '../../controls/DetailDialogHead';
import {
  distinctTeachers,
  assignedTeacherWorkload,
  type ClassWorkloadItem,
  type ComplementaryWorkloadItem,
  type CoordinationLink,
  type CoordinationReason,
  type ElectiveWorkloadItem,
} from './workload';

const REASON_KEYS: Record<CoordinationReason, TextKey> = {
  classCoTeaching: 'teachers.coordinationClassCoTeaching',
  electiveCoTeaching: 'teachers.coordinationElectiveCoTeaching',
  electiveBlock: 'teachers.coordinationElectiveBlock',
  complementaryTogether: 'teachers.coordinationComplementaryTogether',
  complementaryActivity: 'teachers.coordinationComplementaryActivity',
};

export function coordinatorTooltip(t: Translate, links: readonly CoordinationLink[]): string {
  const details = links.map((link) => `- ${link.teacherName} - ${t(REASON_KEYS[link.reason], { context: link.context })}`).join('\n');
  return t('teachers.loadDetailCoordinatorTooltip', { details });
}

function CoordinatorChip({ links, t, bind }: { links: readonly CoordinationLink[]; t: Translate; bind: TooltipBind }) {
  if (links.length === 0) return null;
  const count = distinctTeachers(links);
  const text = coordinatorTooltip(t, links);
  return (
    <span className="workload-chip workload-coordinator" aria-label={text} {...bind(text)}>
      {count === 1 ? t('teachers.loadDetailCoordinatorOne') : t('teachers.loadDetailCoordinatorMany', { count })}
    </span>
  );
}

function LessonItem({
  item,
  badge,
  place,
  chips,
  facts,
  children,
}: {
  item: ClassWorkloadItem | ElectiveWorkloadItem;
  badge: string;
  place: ReactNode;
  chips: ReactNode;
  facts?: ReactNode;
  children: ReactNode;
}) {
  return (
    <li className="workload-item" style={tint(item.subjectColor)}>
      <span className="workload-code mono">{item.subjectCode}</span>
      <div className="workload-item-text">
        <div className="workload-item-title">
          {item.subjectName}
          <span className="badge">{badge}</span>
          {place}
        </div>
        <div className="workload-item-chips">{chips}</div>
        {facts}
      </div>
      {children}
    </li>
  );
}

function tint(color: string): CSSProperties {
  return { '--item-color': color } as CSSProperties;
}

export interface TeacherWorkloadDialogProps {
  teacher: TeacherView | null;
  school: SchoolView;
  onClose: () => void;
  onUnassignClass: (item: ClassWorkloadItem) => void;
  onUnassignElective: (item: ElectiveWorkloadItem) => void;
}

export function TeacherWorkloadDialog({ teacher, school, onClose, onUnassignClass, onUnassignElective }: TeacherWorkloadDialogProps) {
  return (
    <Modal open={teacher !== null} onClose={onClose} className="detail-dialog teacher-load-dialog">
      {teacher && (
        <WorkloadContent teacherId={teacher.id} school={school} onClose={onClose} onUnassignClass={onUnassignClass} onUnassignElective={onUnassignElective} />
      )}
    </Modal>
  );
}

function WorkloadContent({
  teacherId,
  school,
  onClose,
  onUnassignClass,
  onUnassignElective,
}: {
  teacherId: string;
  school: SchoolView;
  onClose: () => void;
  onUnassignClass: (item: ClassWorkloadItem) => void;
  onUnassignElective: (item: ElectiveWorkloadItem) => void;
}) {
  const { t } = useI18n();
  const { bind, tooltip } = useCursorTooltip();
  const workload = useMemo(() => assignedTeacherWorkload(school, teacherId), [school, teacherId]);
  if (!workload) return null;
  const w = workload;
  const weekly = (count: number) => t('teachers.loadDetailWeeklyValue', { count });
  const role = (r: 'primary' | 'co') => t(r === 'primary' ? 'teachers.loadDetailPrimaryRole' : 'common.coTeacher');
  const participantsText = (item: ComplementaryWorkloadItem) =>
    item.allTeachers
      ? t('complementaries.allTeachers')
      : item.participantCount === 1
        ? t('complementaries.teachersIncludedOne')
        : t('complementaries.teachersIncludedMany', { count: item.participantCount });

  const unassignButton = (item: ClassWorkloadItem | ElectiveWorkloadItem, onClick: () => void) => (
    <button
      type="button"
      className="icon icon-danger workload-unassign"
      aria-label={t('teachers.loadDetailUnassignAria', { teacher: w.teacher.fullName, subject: item.subjectName })}
      {...bind(t(item.role === 'primary' ? 'teachers.loadDetailUnassignPrimaryTooltip' : 'teachers.loadDetailUnassignCoTooltip'))}
      onClick={onClick}
    >
      <TrashIcon />
    </button>
  );

  const chips = (item: ClassWorkloadItem | ElectiveWorkloadItem) => (
    <>
      <span className="workload-chip">{weekly(item.weeklySlots)}</span>
      <span className="workload-chip">{role(item.role)}</span>
      <CoordinatorChip links={item.coordination} t={t} bind={bind} />
    </>
  );

  const chip = (label: ReactNode, value: number, tone: string, tip: string) => (
    <span className={`workload-summary-chip ${tone}`} {...bind(tip)}>
      <span className="workload-summary-label">{label}</span>
      <span className="workload-summary-value mono">{value}</span>
    </span>
  );

  const items = w.classAssignments.length + w.electiveAssignments.length;
  return (
    <div className="detail-dialog-content">
      <DetailDialogHead
        eyebrow={t('teachers.loadDetailEyebrow')}
        title={w.teacher.fullName}
        subtitle={<span className="mono">{countText(t, 'teachers.loadDetailSubtitle', w.totalSlots)}</span>}
        onClose={onClose}
      />
      <div className="detail-dialog-body">
        <section className="workload-summary" aria-label={t('teachers.loadDetailSummary')}>
          {chip(t('teachers.loadDetailTotal'), w.totalSlots, 'is-total', t('teachers.loadTotal', { count: w.totalSlots }))}
          <span className="load-op" aria-hidden="true">
            =
          </span>
          {chip(
            t('teachers.loadDetailClasses'),
            w.lessonSlots,
            'is-classes',
            t('teachers.loadDetailClassesCombinedTooltip', { count: w.lessonSlots, classes: w.classSlots, electives: w.electiveSlots }),
          )}
          {chip(t('teachers.loadDetailOnCall'), w.onCallSlots, 'is-oncall', t('teachers.loadGuardias', { count: w.onCallSlots }))}
          {chip(
            t('teachers.loadDetailComplementaryTeachingShort'),
            w.teachingComplementarySlots,
            'is-comp-teaching',
            t('teachers.loadDetailComplementaryTeachingTooltip', { count: w.teachingComplementarySlots }),
          )}
          {chip(
            t('teachers.loadDetailComplementaryOtherShort'),
            w.nonTeachingComplementarySlots,
            'is-comp-other',
            t('teachers.loadDetailComplementaryOtherTooltip', { count: w.nonTeachingComplementarySlots }),
          )}
          {chip(<span className="load-chip-tag">{t('teachers.teachingChipTag')}</span>, w.teachingSlots, 'is-teaching', t('teachers.loadDetailTeachingTooltip', { count: w.teachingSlots }))}
        </section>

        <section className="workload-section">
          <div className="workload-section-head">
            <span className="eyebrow">{t('teachers.loadDetailClasses')}</span>
            <span className="panel-meta">{items}</span>
          </div>
          {items === 0 ? (
            <p className="muted">{t('teachers.loadDetailNoClassAssignments')}</p>
          ) : (
            <ul className="workload-items">
              {w.classAssignments.map((item) => (
                <LessonItem key={item.id} item={item} badge={t('teachers.loadDetailClassBadge')} place={<span className="tag">{item.classGroupName}</span>} chips={chips(item)}>
                  {unassignButton(item, () => onUnassignClass(item))}
                </LessonItem>
              ))}
              {w.electiveAssignments.map((item) => (
                <LessonItem
                  key={item.id}
                  item={item}
                  badge={t('teachers.loadDetailElectiveBadge')}
                  place={<span className="muted">{item.blockName}</span>}
                  chips={chips(item)}
                  facts={
                    <div className="workload-fact">
                      <span className="workload-fact-label">{t('teachers.loadDetailGroups')}</span>
                      {item.participatingClassGroupNames.length === 0 ? (
                        <span className="tag">{t('common.none')}</span>
                      ) : (
                        item.participatingClassGroupNames.map((name, i) => (
                          <span key={i} className="tag">
                            {name}
                          </span>
                        ))
                      )}
                    </div>
                  }
                >
                  {unassignButton(item, () => onUnassignElective(item))}
                </LessonItem>
              ))}
            </ul>
          )}
        </section>

        <section className="workload-section">
          <div className="workload-section-head">
            <span className="eyebrow">{t('teachers.loadDetailComplementaries')}</span>
            <span className="panel-meta">{w.complementaries.length}</span>
          </div>
          {w.complementaries.length === 0 ? (
            <p className="muted">{t('teachers.loadDetailNoComplementaries')}</p>
          ) : (
            <ul className="workload-items">
              {w.complementaries.map((item) => {
                const loadType = t(item.countsAsTeaching ? 'teachers.loadDetailCountsAsTeaching' : 'teachers.loadDetailDoesNotCountAsTeaching');
                return (
                  <li key={item.id} className="workload-item" style={tint(item.color)}>
                    <span className="workload-code mono">{item.code}</span>
                    <div className="workload-item-text">
                      <div className="workload-item-title">
                        {item.name}
                        <span className="badge">{loadType}</span>
                        <span className="muted">{participantsText(item)}</span>
                      </div>
                      <dl className="workload-facts">
                        <dt>{t('teachers.loadDetailSlotsPerWeek')}</dt>
                        <dd>{weekly(item.weeklySlots)}</dd>
                        <dt>{t('teachers.loadDetailScheduling')}</dt>
                        <dd>{t(item.scheduling === 'together' ? 'complementaries.together' : 'teachers.loadDetailIndependent')}</dd>
                        <dt>{t('teachers.loadDetailLoadType')}</dt>
                        <dd>{loadType}</dd>
                        <dt>{t('teachers.loadDetailParticipants')}</dt>
                        <dd>{participantsText(item)}</dd>
                      </dl>
                    </div>
                    <CoordinatorChip links={item.coordination} t={t} bind={bind} />
                  </li>
                );
              })}
            </ul>
          )}
        </section>
      </div>
      {tooltip}
    </div>
  );
}
