import type { TextKey } from '../i18n/language';
import type { IconName } from '../controls/Icon';
import { lazyPage, type LazyPage } from './lazyPage';

export const pages = {
  OverviewPage: lazyPage(() => import('../pages/OverviewPage')),
  BellSchedulePage: lazyPage(() => import('../pages/BellSchedulePage')),
  DepartmentsPage: lazyPage(() => import('../pages/DepartmentsPage')),
  TeachersPage: lazyPage(() => import('../pages/TeachersPage')),
  SubjectsPage: lazyPage(() => import('../pages/SubjectsPage')),
  RoomsPage: lazyPage(() => import('../pages/RoomsPage')),
  ClassesPage: lazyPage(() => import('../pages/ClassesPage')),
  AssignmentsPage: lazyPage(() => import('../pages/AssignmentsPage')),
  ComplementariesPage: lazyPage(() => import('../pages/ComplementariesPage')),
  SimultaneousPage: lazyPage(() => import('../pages/SimultaneousPage')),
  FollowsPage: lazyPage(() => import('../pages/FollowsPage')),
  TuningPage: lazyPage(() => import('../pages/TuningPage')),
  PinsPage: lazyPage(() => import('../pages/PinsPage')),
  OptimizerPage: lazyPage(() => import('../pages/OptimizerPage')),
  ResultsPage: lazyPage(() => import('../pages/ResultsPage')),
  EventsPage: lazyPage(() => import('../pages/EventsPage')),
  SettingsPage: lazyPage(() => import('../pages/SettingsPage')),
} satisfies Record<string, LazyPage>;

export type SidebarGroup = 'top' | 'setup' | 'generate' | 'footer';

export interface PageRoute {
  path: string;
  page: LazyPage;
  group: SidebarGroup;
  labelKey: TextKey;
  icon: IconName;
  featured?: boolean;
}

// In sidebar order, top to bottom; this order also gives the direction of a page transition.
export const pageRoutes: readonly PageRoute[] = [
  { path: '/overview', page: pages.OverviewPage, group: 'top', labelKey: 'nav.overview', icon: 'home' },
  { path: '/bell-schedule', page: pages.BellSchedulePage, group: 'setup', labelKey: 'nav.bellSchedule', icon: 'bell' },
  { path: '/departments', page: pages.DepartmentsPage, group: 'setup', labelKey: 'nav.departments', icon: 'grid' },
  { path: '/teachers', page: pages.TeachersPage, group: 'setup', labelKey: 'nav.teachers', icon: 'user' },
  { path: '/subjects', page: pages.SubjectsPage, group: 'setup', labelKey: 'nav.subjects', icon: 'book' },
  { path: '/rooms', page: pages.RoomsPage, group: 'setup', labelKey: 'nav.rooms', icon: 'door' },
  { path: '/classes', page: pages.ClassesPage, group: 'setup', labelKey: 'nav.classes', icon: 'users' },
  { path: '/assignments', page: pages.AssignmentsPage, group: 'setup', labelKey: 'nav.assignments', icon: 'clipboard' },
  { path: '/complementaries', page: pages.ComplementariesPage, group: 'setup', labelKey: 'nav.complementaries', icon: 'copy' },
  { path: '/simultaneous', page: pages.SimultaneousPage, group: 'setup', labelKey: 'nav.simultaneous', icon: 'layers' },
  { path: '/follows', page: pages.FollowsPage, group: 'setup', labelKey: 'nav.follows', icon: 'arrowRight' },
  { path: '/tuning', page: pages.TuningPage, group: 'generate', labelKey: 'nav.tuning', icon: 'tune' },
  { path: '/pins', page: pages.PinsPage, group: 'generate', labelKey: 'nav.pins', icon: 'pin' },
  { path: '/optimizer', page: pages.OptimizerPage, group: 'generate', labelKey: 'nav.optimizer', icon: 'spark', featured: true },
  { path: '/results', page: pages.ResultsPage, group: 'generate', labelKey: 'nav.results', icon: 'calendar' },
  { path: '/events', page: pages.EventsPage, group: 'footer', labelKey: 'nav.events', icon: 'history' },
  { path: '/settings', page: pages.SettingsPage, group: 'footer', labelKey: 'nav.settings', icon: 'gear' },
];

export const redirects: readonly { from: string; to: string }[] = [
  { from: '/', to: '/overview' },
  { from: '/electives', to: '/assignments' },
];

export const setupRoutes: readonly string[] = pageRoutes.filter((r) => r.group === 'setup').map((r) => r.path);

export const routeOrder: readonly string[] = pageRoutes.map((r) => r.path);

export const pagePreloads: ReadonlyMap<string, () => Promise<unknown>> = new Map([
  ['/overview', pages.OverviewPage.preload],
  ['/subjects', pages.SubjectsPage.preload],
  ['/teachers', pages.TeachersPage.preload],
  ['/classes', pages.ClassesPage.preload],
  ['/rooms', pages.RoomsPage.preload],
  ['/bell-schedule', pages.BellSchedulePage.preload],
  ['/departments', pages.DepartmentsPage.preload],
  ['/assignments', pages.AssignmentsPage.preload],
  ['/complementaries', pages.ComplementariesPage.preload],
  ['/simultaneous', pages.SimultaneousPage.preload],
  ['/follows', pages.FollowsPage.preload],
  ['/tuning', pages.TuningPage.preload],
  ['/pins', pages.PinsPage.preload],
  ['/optimizer', pages.OptimizerPage.preload],
  ['/results', pages.ResultsPage.preload],
  ['/settings', pages.SettingsPage.preload],
  ['/events', pages.EventsPage.preload],
]);
