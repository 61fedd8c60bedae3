import { NavLink } from 'react-router';
import { useI18n } from '../i18n/I18nProvider';
import { useSchool } from '../school/SchoolProvider';
import { BrandMark } from './BrandMark';
import { Icon } from '../controls/Icon';
import { pagePreloads, pageRoutes, type PageRoute, type SidebarGroup } from './routes';
import { sidebarCount } from './sidebarCounts';
import './sidebar.css';

function preload(path: string) {
  pagePreloads.get(path)?.().catch(() => {});
}

function SidebarLink({ route, count }: { route: PageRoute; count: number | null }) {
  const { t } = useI18n();
  const icon = <Icon name={route.icon} className="sidebar-icon" />;
  return (
    <NavLink
      to={route.path}
      className={({ isActive }) =>
        ['sidebar-link', route.featured ? 'is-featured' : null, isActive ? 'is-active' : null].filter(Boolean).join(' ')
      }
      onMouseEnter={() => preload(route.path)}
      onFocus={() => preload(route.path)}
    >
      <span className="sidebar-link-bar" aria-hidden="true" />
      <span className="sidebar-link-body">
        {route.featured ? <span className="sidebar-spark">{icon}</span> : icon}
        <span className="sidebar-link-label">{t(route.labelKey)}</span>
        {count !== null && <span className="sidebar-link-count mono">{count}</span>}
      </span>
    </NavLink>
  );
}

export function Sidebar() {
  const { t } = useI18n();
  const { current } = useSchool();
  const links = (group: SidebarGroup, withCounts: boolean) =>
    pageRoutes
      .filter((route) => route.group === group)
      .map((route) => (
        <SidebarLink key={route.path} route={route} count={withCounts ? sidebarCount(route.path, current) : null} />
      ));
  return (
    <nav className="sidebar">
      <div className="sidebar-brand" data-drag-region>
        <BrandMark className="brand-mark" size={28} tile="adaptive" />
        <div className="brand-words">
          <div className="brand-text">Tessaryn</div>
          <div className="brand-eyebrow">{t('sidebar.tagline')}</div>
        </div>
      </div>
      <div className="sidebar-top">{links('top', false)}</div>
      <div className="sidebar-divider" />
      <div className="sidebar-section eyebrow">{t('sidebar.setup')}</div>
      {links('setup', true)}
      <div className="sidebar-divider" />
      <div className="sidebar-section eyebrow">{t('sidebar.generate')}</div>
      {links('generate', false)}
      <div className="sidebar-footer">{links('footer', false)}</div>
    </nav>
  );
}
