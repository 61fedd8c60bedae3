import { Suspense, useEffect, useState } from 'react';
import { CommandPalette } from './CommandPalette';
import { TopBar } from '../school/TopBar';
import { PageStage } from './PageStage';
import { pagePreloads, pages } from './routes';
import { Sidebar } from './Sidebar';
import './appLayout.css';

const PRELOAD_FALLBACK_MS = 1200;

function preloadAll() {
  pages.OptimizerPage.preload().catch(() => {});
  const idle = (globalThis as { requestIdleCallback?: typeof requestIdleCallback }).requestIdleCallback;
  const run = () => {
    for (const load of pagePreloads.values()) load().catch(() => {});
  };
  if (idle) {
    const handle = idle(run);
    return () => cancelIdleCallback(handle);
  }
  const timer = setTimeout(run, PRELOAD_FALLBACK_MS);
  return () => clearTimeout(timer);
}

export function AppLayout() {
  const [paletteOpen, setPaletteOpen] = useState(false);

  useEffect(() => preloadAll(), []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        setPaletteOpen((open) => !open);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  return (
    <div className="app-shell">
      <Sidebar />
      <div className="app-main">
        <TopBar />
        <main className="app-content">
          <Suspense fallback={null}>
            <PageStage />
          </Suspense>
        </main>
      </div>
      <CommandPalette open={paletteOpen} onClose={() => setPaletteOpen(false)} />
    </div>
  );
}
