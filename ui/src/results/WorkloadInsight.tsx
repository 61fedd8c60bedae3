import { useMemo, useState, type CSSProperties } from 'react';
import { useCursorTooltip } from '../controls/CursorTooltip';
import { countInSchoolSlots, type InSchoolInput } from '../helpers/inSchool';
import { useI18n } from '../i18n/I18nProvider';
import { countText } from '../i18n/language';
import { initials, orderWorkload, segmentValue, rosterWorkloadPerTeacher, type WorkloadOrder, type WorkloadSegment } from './workload';

/**
 * Teaching and on-call are solid; an activity is hatched in its own colour, so that it stays apart
 * from them even in the accent or warning colour (the first colours the palette offers).
 */
export function segmentPaint(segment: WorkloadSegment): string {
  if (segment.kind === 'teaching') return 'var(--color-accent)';
  if (segment.kind === 'onCall') return 'var(--color-warn)';
  const color = segment.color ?? 'var(--color-ink-4)';
  return `repeating-linear-gradient(135deg, ${color} 0 3px, color-mix(in srgb, ${color} 40%, transparent) 3px 6px)`;
}

export function WorkloadInsight({ context }: { context: InSchoolInput }) {
  const { t } = useI18n();
  const { bind, tooltip } = useCursorTooltip();
  const [order, setOrder] = useState<WorkloadOrder>('load');
  const workload = useMemo(() => rosterWorkloadPerTeacher(context), [context]);
  const inSchool = useMemo(() => countInSchoolSlots(context), [context]);
  const rows = useMemo(() => orderWorkload(workload.rows, order), [workload, order]);
  const scale = Math.max(1, ...workload.rows.map((row) => row.total));

  const legend = (segment: WorkloadSegment) =>
    segment.kind === 'teaching' ? t('insights.activityTeaching') : segment.kind === 'onCall' ? t('insights.activityOnCall') : (segment.code ?? '');
  const tip = (segment: WorkloadSegment) =>
    segment.kind === 'complementary' ? (segment.name ?? '') : legend(segment);

  return (
    <div className="workload">
      <div className="workload-controls">
        <div className="workload-legend">
          {workload.segments.map((segment) => (
            <span key={segment.id} className="workload-legend-item">
              <span className="workload-swatch" style={{ background: segmentPaint(segment) }} />
              {legend(segment)}
            </span>
          ))}
        </div>
        <span className="workload-hint muted">{t('insights.inSchoolHint')}</span>
        <div className="view-pills" role="group">
          {(['load', 'name'] as const).map((value) => (
            <button
              key={value}
              type="button"
              className={order === value ? 'view-pill is-active' : 'view-pill'}
              aria-pressed={order === value}
              onClick={() => setOrder(value)}
            >
              {value === 'load' ? t('insights.orderByLoad') : t('insights.orderByName')}
            </button>
          ))}
        </div>
      </div>
      {rows.length === 0 ? (
        <p className="workload-empty muted">{t('insights.empty')}</p>
      ) : (
        <ol className="workload-rows">
          {rows.map((row, index) => {
            const count = inSchool.byTeacher.get(row.teacherId) ?? 0;
            const over = inSchool.max !== null && count > inSchool.max;
            const inSchoolTip =
              inSchool.max !== null
                ? countText(t, 'insights.inSchoolTooltipMax', count, { max: inSchool.max })
                : countText(t, 'insights.inSchoolTooltip', count);
            return (
              <li key={row.teacherId} className={index === 0 ? 'workload-row is-first' : 'workload-row'}>
                <span className="workload-rank mono">{index + 1}</span>
                <span className="workload-avatar" aria-hidden="true">
                  {initials(row.name)}
                </span>
                <span className="workload-name" title={row.name}>
                  {row.name}
                </span>
                <span className="workload-track">
                  {workload.segments.map((segment) => {
                    const value = segmentValue(row, segment);
                    if (value <= 0) return null;
                    const style: CSSProperties = { width: `${(value / scale) * 100}%`, background: segmentPaint(segment) };
                    return <span key={segment.id} className="workload-segment" style={style} {...bind(`${tip(segment)} · ${value}`)} />;
                  })}
                </span>
                <span className="workload-total mono">{row.total}</span>
                <span className={over ? 'workload-in-school mono is-over' : 'workload-in-school mono'} {...bind(inSchoolTip)}>
                  {count}
                </span>
              </li>
            );
          })}
        </ol>
      )}
      {tooltip}
    </div>
  );
}
