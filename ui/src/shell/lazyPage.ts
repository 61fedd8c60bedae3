import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

export type LazyPage = LazyExoticComponent<ComponentType> & { preload: () => Promise<unknown> };

/** A page whose code loads on first render or on `preload`, whichever comes first, once. */
export function lazyPage(loader: () => Promise<{ default: ComponentType }>): LazyPage {
  let pending: Promise<{ default: ComponentType }> | null = null;
  const load = () => (pending ??= loader());
  const page = lazy(load) as LazyPage;
  page.preload = load;
  return page;
}
