import { useEffect, useRef, useState, type ReactNode, type Ref } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { useNearScreen } from './useNearScreen';
import './expandAllToggle.css';

const COLLAPSE_UNMOUNT_MS = 280;

export interface CollapsibleGroupProps {
  title: ReactNode;
  meta?: ReactNode;
  actions?: ReactNode;
  collapsed: boolean;
  onToggle: () => void;
  children?: ReactNode;
  rootRef?: Ref<HTMLDivElement>;
  /** The body is built only once the open group comes near the screen (a placeholder until then). */
  bodyNearScreen?: boolean;
}

function FolderIcon({ open }: { open: boolean }) {
  return (
    <svg width={14} height={14} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.4} strokeLinejoin="round" aria-hidden="true">
      {open ? <path d="M2 4.5V12h10.5L14.5 7H4.5L2 12M2 4.5h4l1.5 1.5H12V7" /> : <path d="M2 4h4l1.5 1.5H14V12.5H2z" />}
    </svg>
  );
}

export function CollapsibleGroup({ title, meta, actions, collapsed, onToggle, children, rootRef, bodyNearScreen = false }: CollapsibleGroupProps) {
  const [mounted, setMounted] = useState(!collapsed);
  const [expanded, setExpanded] = useState(!collapsed);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pending = useRef<HTMLDivElement>(null);
  // Watched from its opening until its body is gone, so that a group opened again far from the
  // screen waits again (after "Collapse all", "Expand all" builds only what is near once more).
  const near = useNearScreen(pending, bodyNearScreen && (!collapsed || mounted));
  const waiting = bodyNearScreen && !near;

  useEffect(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    if (waiting) return;
    if (!collapsed) {
      setMounted(true);
      const frame = requestAnimationFrame(() => setExpanded(true));
      return () => cancelAnimationFrame(frame);
    }
    setExpanded(false);
    timer.current = setTimeout(() => setMounted(false), COLLAPSE_UNMOUNT_MS);
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [collapsed, waiting]);

  return (
    <div ref={rootRef} className={collapsed ? 'collapsible-group is-collapsed' : 'collapsible-group'}>
      <div className="collapsible-bar">
        <button type="button" className="collapsible-head ghost" aria-expanded={!collapsed} onClick={onToggle}>
          <FolderIcon open={!collapsed} />
          <span className="collapsible-title">{title}</span>
          {meta !== undefined && <span className="collapsible-meta panel-meta">{meta}</span>}
        </button>
        {actions && <div className="collapsible-actions">{actions}</div>}
      </div>
      {waiting && !collapsed && <div ref={pending} className="collapsible-pending" />}
      {mounted && !waiting && (
        <div className={expanded ? 'collapsible-body is-open' : 'collapsible-body'}>
          <div className="collapsible-inner">{children}</div>
        </div>
      )}
    </div>
  );
}

export function ExpandAllToggle({ expanded, onToggle }: { expanded: boolean; onToggle: () => void }) {
  const { t } = useI18n();
  return (
    <button type="button" className="expand-all-toggle ghost size-sm" aria-expanded={expanded} onClick={onToggle}>
      <span className={expanded ? 'expand-all-caret' : 'expand-all-caret is-closed'} aria-hidden="true">
        ▾
      </span>
      {expanded ? t('common.collapseAll') : t('common.expandAll')}
    </button>
  );
}
