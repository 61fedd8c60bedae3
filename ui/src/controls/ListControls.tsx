import { useI18n } from '../i18n/I18nProvider';
import type { ListView } from '../search/useListView';
import './listControls.css';

export function ListControls<Row>({ view, searchPlaceholder }: { view: ListView<Row>; searchPlaceholder?: string }) {
  const { t } = useI18n();
  return (
    <label className="list-controls">
      <svg width={14} height={14} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.4} strokeLinecap="round" aria-hidden="true">
        <circle cx="7" cy="7" r="4.5" />
        <path d="m10.5 10.5 3 3" />
      </svg>
      <input
        type="search"
        className="list-controls-input"
        value={view.query}
        placeholder={searchPlaceholder ?? t('common.filterPlaceholder')}
        onChange={(event) => view.setQuery(event.target.value)}
      />
    </label>
  );
}
