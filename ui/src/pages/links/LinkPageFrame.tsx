import type { ReactNode } from 'react';
import { EmptyState } from '../../controls/Page';
import type { IconName } from '../../controls/Icon';

/** The body both link pages share: the empty state, or the panels followed by the creation card or its button. */
export function LinkList({
  empty,
  icon,
  emptyTitle,
  emptyHint,
  newLabel,
  creating,
  onCreate,
  card,
  children,
}: {
  empty: boolean;
  icon: IconName;
  emptyTitle: string;
  emptyHint: string;
  newLabel: string;
  creating: boolean;
  onCreate: () => void;
  card: ReactNode;
  children: ReactNode;
}) {
  if (empty && !creating) {
    return (
      <div className="panel">
        <EmptyState
          icon={icon}
          title={emptyTitle}
          hint={emptyHint}
          action={
            <button type="button" onClick={onCreate}>
              {`+ ${newLabel}`}
            </button>
          }
        />
      </div>
    );
  }
  return (
    <div className="link-list">
      {children}
      {creating ? (
        card
      ) : (
        <button type="button" className="link-new-button" onClick={onCreate}>
          {`+ ${newLabel}`}
        </button>
      )}
    </div>
  );
}
