import { Activity, useLayoutEffect, useRef, useState, type AnimationEvent, type ReactNode } from 'react';
import { useLocation, useOutlet } from 'react-router';
import { nextStage, settleStage, type StageState } from './pageStageState';
import './pageStage.css';

const EMPTY: StageState = { layers: [], activeKey: null, previousKey: null, direction: null };

/** Shows the routed page; setup pages stay mounted, and a page change slides in its direction. */
export function PageStage() {
  const location = useLocation();
  const outlet = useOutlet();
  const stageRef = useRef<HTMLDivElement>(null);
  const scrollOffsets = useRef(new Map<string, number>());
  const [stage, setStage] = useState<StageState>(EMPTY);

  const scrollArea = () => stageRef.current?.closest<HTMLElement>('.app-content') ?? null;

  // The active layer always shows the live route element; the others keep the
  // element they had when they were left.
  const shownOutlet = useRef<ReactNode>(null);
  if (location.pathname !== stage.activeKey) {
    const area = scrollArea();
    if (stage.activeKey !== null && area) scrollOffsets.current.set(stage.activeKey, area.scrollTop);
    const hasFocus = new URLSearchParams(location.search).has('focus');
    const left = stage.layers.map((layer) =>
      layer.key === stage.activeKey ? { ...layer, element: shownOutlet.current } : layer,
    );
    setStage(nextStage({ ...stage, layers: left }, location.pathname, outlet, hasFocus));
  }
  shownOutlet.current = outlet;

  useLayoutEffect(() => {
    const area = scrollArea();
    if (!area || stage.activeKey === null) return;
    const layer = stage.layers.find((l) => l.key === stage.activeKey);
    area.scrollTop = layer?.keepAlive ? (scrollOffsets.current.get(stage.activeKey) ?? 0) : 0;
    // Only a change of page moves the scroll position.
  }, [stage.activeKey]);

  const onAnimationEnd = (event: AnimationEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget || !event.animationName.startsWith('page-translate-')) return;
    setStage((s) => settleStage(s));
  };

  const transitioning = stage.previousKey !== null;
  const classes = ['page-stage', transitioning ? 'is-transitioning' : null, stage.direction ? `dir-${stage.direction}` : null]
    .filter(Boolean)
    .join(' ');

  return (
    <div ref={stageRef} className={classes}>
      {stage.layers.map((layer) => {
        const active = layer.key === stage.activeKey;
        const outgoing = layer.key === stage.previousKey;
        const layerClasses = ['page-layer', active ? 'is-incoming' : null, outgoing ? 'is-outgoing' : null]
          .filter(Boolean)
          .join(' ');
        return (
          <Activity key={layer.key} mode={active || outgoing ? 'visible' : 'hidden'}>
            <div
              className={layerClasses}
              aria-hidden={active ? undefined : true}
              onAnimationEnd={outgoing ? onAnimationEnd : undefined}
            >
              {active ? outlet : layer.element}
            </div>
          </Activity>
        );
      })}
    </div>
  );
}
