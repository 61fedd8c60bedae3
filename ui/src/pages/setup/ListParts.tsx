import type { ReactNode } from 'react';
import { ListControls } from '../../controls/ListControls';
import { EmptyState } from '../../controls/Page';
import { TrashIcon } from '../../controls/TrashIcon';
import { useI18n } from '../../i18n/I18nProvider';
import type { TextKey } from '../../i18n/language';
import type { ListView } from '../../search/useListView';
import type { IconName } from '../../controls/Icon';
import './setup.css';

export function ListPanelHead<Row>({ view, placeholder, visible, total }: { view: ListView<Row>; placeholder: string; visible: number; total: number }) {
  const { t } = useI18n();
  return (
    <div className="panel-head">
      <ListControls view={view} searchPlaceholder={placeholder} />
      <span className="panel-meta">{t('common.countOf', { visible, total })}</span>
    </div>
  );
}

export function NoMatch<Row>({ view, icon, title, hint }: { view: ListView<Row>; icon?: IconName; title: TextKey; hint: TextKey }) {
  const { t } = useI18n();
  return (
    <EmptyState
      compact
      icon={icon}
      title={t(title)}
      hint={t(hint)}
      action={
        <button type="button" className="outline" onClick={() => view.setQuery('')}>
          {t('common.clearFilter')}
        </button>
      }
    />
  );
}

export function RemoveButton({ name, onRemove }: { name: string; onRemove: () => void }) {
  const { t } = useI18n();
  return (
    <button type="button" className="icon icon-danger danger" aria-label={t('common.removeAria', { name })} title={t('common.removeAria', { name })} onClick={onRemove}>
      <TrashIcon />
    </button>
  );
}

export interface AddPanelEmpty {
  icon: IconName;
  title: TextKey;
  hint: TextKey;
}

/**
 * The panel that opens a creation dialog; while there is nothing yet it shows the
 * page's empty state, whose action opens the dialog too, else what the page puts below.
 */
export function AddPanel({
  title,
  buttonLabel,
  onOpen,
  empty,
  below,
}: {
  title: string;
  buttonLabel: string;
  onOpen: () => void;
  empty?: AddPanelEmpty | null;
  below?: ReactNode;
}) {
  const { t } = useI18n();
  return (
    <div className="panel">
      <div className="panel-head">
        <span className="panel-title">{title}</span>
      </div>
      <div className="row-form">
        <button type="button" onClick={onOpen}>
          {'+ '}
          {buttonLabel}
        </button>
      </div>
      {empty ? (
        <EmptyState
          icon={empty.icon}
          title={t(empty.title)}
          hint={t(empty.hint)}
          action={
            <button type="button" onClick={onOpen}>
              {title}
            </button>
          }
        />
      ) : (
        below
      )}
    </div>
  );
}
