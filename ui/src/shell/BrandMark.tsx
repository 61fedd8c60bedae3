import { useId } from 'react';

export interface BrandMarkProps {
  size?: number;
  className?: string;
  glyphClassName?: string;
  tile?: 'fixed' | 'adaptive';
}

const FIXED_STOPS = ['#4263c6', '#2f4ea8', '#223a82'];
const ADAPTIVE_STOPS = ['var(--bm-tile-top)', 'var(--bm-tile-mid)', 'var(--bm-tile-bot)'];

/** The Tessaryn mark: a bell with a clock hand on a blue tile. */
export function BrandMark({ size = 28, className, glyphClassName, tile = 'fixed' }: BrandMarkProps) {
  const uid = useId().replace(/:/g, '');
  const ids = { tile: `bm-tile-${uid}`, sheen: `bm-sheen-${uid}`, clip: `bm-clip-${uid}`, shadow: `bm-shadow-${uid}` };
  const stops = tile === 'adaptive' ? ADAPTIVE_STOPS : FIXED_STOPS;
  return (
    <svg width={size} height={size} viewBox="0 0 64 64" role="img" aria-label="Tessaryn" className={className}>
      <defs>
        <linearGradient id={ids.tile} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" style={{ stopColor: stops[0] }} />
          <stop offset="0.55" style={{ stopColor: stops[1] }} />
          <stop offset="1" style={{ stopColor: stops[2] }} />
        </linearGradient>
        <linearGradient id={ids.sheen} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#fff" stopOpacity="0.28" />
          <stop offset="0.5" stopColor="#fff" stopOpacity="0" />
        </linearGradient>
        <clipPath id={ids.clip}>
          <rect width="64" height="64" rx="14" />
        </clipPath>
        <filter id={ids.shadow} x="-20%" y="-20%" width="140%" height="150%">
          <feDropShadow dx="0" dy="1.5" stdDeviation="1.5" floodColor="#0b1430" floodOpacity="0.35" />
        </filter>
      </defs>
      <g clipPath={`url(#${ids.clip})`}>
        <rect width="64" height="64" fill={`url(#${ids.tile})`} />
        <rect width="64" height="34" fill={`url(#${ids.sheen})`} />
        <rect y="50" width="64" height="14" fill="#000" opacity="0.14" />
      </g>
      <rect x="0.75" y="0.75" width="62.5" height="62.5" rx="13.4" fill="none" stroke="#fff" strokeOpacity="0.22" strokeWidth="1.5" />
      <g className={glyphClassName} filter={`url(#${ids.shadow})`} style={{ transformOrigin: '32px 12px', transformBox: 'view-box' }}>
        <circle cx="32" cy="13" r="3" fill="none" stroke="#f7f0dc" strokeWidth="2.4" />
        <path d="M19 42V30a13 13 0 0 1 26 0v12l4 5H15z" fill="#f7f0dc" />
        <circle cx="32" cy="51" r="3.6" fill="#f7f0dc" />
        <path d="M32 32 38.5 26" stroke="#2f4ea8" strokeWidth="2.6" strokeLinecap="round" />
        <circle cx="32" cy="32" r="2.6" fill="#e0b44c" />
      </g>
    </svg>
  );
}
