import type { CSSProperties, ReactNode } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import type { ListView } from '../search/useListView';
import './sortableHeader.css';

export function SortableHeader<Row>({
  view,
  sortId,
  children,
  style,
  className,
}: {
  view: ListView<Row>;
  sortId: string;
  children: ReactNode;
  style?: CSSProperties;
  className?: string;
}) {
  const { t } = useI18n();
  const label = view.sortOptions.find((option) => option.id === sortId)?.label ?? '';
  const sorted = view.sortId === sortId;
  const arrow = sorted ? (view.direction === 'asc' ? '↑' : '↓') : '↕';
  const name = sorted
    ? t('sort.sortedBy', { label, direction: t(view.direction === 'asc' ? 'sort.ascending' : 'sort.descending') })
    : t('sort.sortBy', { label });
  return (
    <th style={style} className={className} aria-sort={sorted ? (view.direction === 'asc' ? 'ascending' : 'descending') : undefined}>
      <button type="button" className={sorted ? 'sortable-header is-sorted' : 'sortable-header'} title={name} aria-label={name} onClick={() => view.cycleSort(sortId)}>
        <span className="sortable-header-label">{children}</span>
        <span className="sortable-header-arrow" aria-hidden="true">
          {arrow}
        </span>
      </button>
    </th>
  );
}
