import { memo, useEffect, useId, useLayoutEffect, useRef } from 'react';
import { playSolveChime } from './playSolveChime';
import './solveBell.css';

export interface SolveBellProps {
  phase: string;
  size?: number;
  silent?: boolean;
  waves?: boolean;
}

const CENTRE = { x: 32, y: 30 };

/** The bell with a clock hand: it turns while a run searches and swings with a chime when it ends well. */
export const SolveBell = memo(function SolveBell({ phase, size = 96, silent = false, waves = true }: SolveBellProps) {
  const id = useId().replace(/[^A-Za-z0-9_-]/g, '');
  const hand = useRef<SVGLineElement>(null);
  const chimed = useRef(false);
  const solving = phase === 'solving';
  const done = phase === 'done';

  useEffect(() => {
    if (!done || silent) {
      chimed.current = false;
      return;
    }
    if (chimed.current) return;
    chimed.current = true;
    playSolveChime();
  }, [done, silent]);

  // Leaving "solving" stops the hand where it is instead of snapping it back.
  useLayoutEffect(() => {
    const element = hand.current;
    if (!element) return;
    if (solving) {
      element.style.removeProperty('transform');
      element.style.removeProperty('animation');
      return;
    }
    const turned = getComputedStyle(element).transform;
    if (turned && turned !== 'none') element.style.transform = turned;
    element.style.animation = 'none';
  }, [solving]);

  const body = `solve-bell-body-${id}`;
  const hub = `solve-bell-hub-${id}`;
  const shadow = `solve-bell-shadow-${id}`;
  return (
    <svg
      className={`solve-bell${solving ? ' is-solving' : ''}${done ? ' is-done' : ''}`}
      width={size}
      height={size}
      viewBox="0 0 64 64"
      overflow="visible"
      aria-hidden="true"
      focusable="false"
    >
      <defs>
        <linearGradient id={body} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0%" className="solve-bell-stop-1" />
          <stop offset="55%" className="solve-bell-stop-2" />
          <stop offset="100%" className="solve-bell-stop-3" />
        </linearGradient>
        <radialGradient id={hub}>
          <stop offset="0%" stopColor="#ffd97a" />
          <stop offset="60%" stopColor="#e3a02e" />
          <stop offset="100%" stopColor="#b3700f" />
        </radialGradient>
        <filter id={shadow} x="-30%" y="-30%" width="160%" height="160%">
          <feDropShadow dx="0" dy="2" stdDeviation="2.4" floodColor="#1c1b18" floodOpacity="0.18" />
        </filter>
      </defs>
      {solving && waves && (
        <g className="solve-bell-waves">
          {[0, 1, 2].map((i) => (
            <circle key={i} className="solve-bell-wave" cx={CENTRE.x} cy={CENTRE.y} r="22" style={{ animationDelay: `${(i * 1.6) / 3}s` }} />
          ))}
        </g>
      )}
      {done && <circle className="solve-bell-burst" cx={CENTRE.x} cy={CENTRE.y} r="22" />}
      <g className="solve-bell-swing" filter={`url(#${shadow})`}>
        <circle className="solve-bell-ring" cx="32" cy="7" r="3" />
        <path
          className="solve-bell-shell"
          fill={`url(#${body})`}
          d="M32 10C22 10 17 18 17 28v9c0 4-3 7-7 10h44c-4-3-7-6-7-10v-9c0-10-5-18-15-18Z"
        />
        <circle className="solve-bell-clapper" cx="32" cy="52" r="4" />
        <line ref={hand} className="solve-bell-hand" x1={CENTRE.x} y1={CENTRE.y} x2="39" y2="36" />
        <circle cx={CENTRE.x} cy={CENTRE.y} r="3" fill={`url(#${hub})`} />
      </g>
      {done && (
        <g className="solve-bell-badge">
          <circle cx="51" cy="49" r="8" />
          <path d="M47.2 49.2l2.6 2.6 4.8-5.2" />
        </g>
      )}
    </svg>
  );
});
