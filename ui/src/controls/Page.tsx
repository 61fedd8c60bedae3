import type { ReactNode } from 'react';
import { Icon, type IconName } from './Icon';
import './page.css';

export interface PageProps {
  title: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  children?: ReactNode;
}

export function Page({ title, description, actions, children }: PageProps) {
  return (
    <section className="page">
      <header className="page-head">
        <div className="page-head-text">
          <h1 className="page-title">{title}</h1>
          {description && <p className="page-description">{description}</p>}
        </div>
        {actions && <div className="page-actions">{actions}</div>}
      </header>
      <div className="page-body">{children}</div>
    </section>
  );
}

export interface EmptyStateProps {
  icon?: IconName;
  title: ReactNode;
  hint?: ReactNode;
  action?: ReactNode;
  compact?: boolean;
}

export function EmptyState({ icon, title, hint, action, compact = false }: EmptyStateProps) {
  return (
    <div className={compact ? 'empty-state is-compact' : 'empty-state'}>
      {icon && (
        <span className="empty-state-spot">
          <Icon name={icon} size={28} strokeWidth={1.2} />
        </span>
      )}
      <div className="empty-state-title">{title}</div>
      {hint && <div className="empty-state-hint muted">{hint}</div>}
      {action && <div className="empty-state-action">{action}</div>}
    </div>
  );
}
