import { useEffect, useRef, useState } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { BrandMark } from './BrandMark';
import './splash.css';

export const SPLASH_INTRO_MS = 2100;
export const SPLASH_FLIGHT_MS = 900;
export const SPLASH_SETTLE_MS = 220;
export const SPLASH_FADE_MS = 360;
const REDUCED_MOTION_INTRO_MS = 900;
const MARK_SIZE = 240;

type Phase = 'intro' | 'fly' | 'fade' | 'gone';

function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

export function SplashScreen() {
  const { t } = useI18n();
  const [phase, setPhase] = useState<Phase>('intro');
  const fly = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const root = document.documentElement;
    root.setAttribute('data-splash', 'active');
    const timers: ReturnType<typeof setTimeout>[] = [];
    let frame = 0;
    const later = (ms: number, step: () => void) => timers.push(setTimeout(step, ms));
    const finishFlight = () => {
      root.setAttribute('data-splash', 'done');
      later(SPLASH_SETTLE_MS, () => setPhase('gone'));
    };
    const startFlight = () => {
      setPhase('fly');
      const flying = fly.current;
      const brand = document.querySelector<HTMLElement>('.brand-mark');
      const from = flying?.getBoundingClientRect();
      const to = brand?.getBoundingClientRect();
      if (!flying || !from || !to || from.width === 0 || to.width === 0) {
        finishFlight();
        return;
      }
      const scale = to.width / from.width;
      frame = requestAnimationFrame(() => {
        flying.style.transform = `translate(${to.left - from.left}px, ${to.top - from.top}px) scale(${scale})`;
      });
      later(SPLASH_FLIGHT_MS + 40, finishFlight);
    };
    if (prefersReducedMotion()) {
      later(REDUCED_MOTION_INTRO_MS, () => {
        root.setAttribute('data-splash', 'done');
        setPhase('fade');
        later(SPLASH_FADE_MS + 20, () => setPhase('gone'));
      });
    } else {
      later(SPLASH_INTRO_MS, startFlight);
    }
    return () => {
      timers.forEach(clearTimeout);
      cancelAnimationFrame(frame);
      root.removeAttribute('data-splash');
    };
  }, []);

  if (phase === 'gone') return null;
  const classes = ['splash', phase === 'fly' ? 'is-flying' : null, phase === 'fade' ? 'is-fading' : null]
    .filter(Boolean)
    .join(' ');
  return (
    <div className={classes} aria-hidden="true">
      <div className="splash-column">
        <div className="splash-fly" ref={fly}>
          <BrandMark size={MARK_SIZE} tile="adaptive" className="splash-mark" glyphClassName="splash-bell" />
        </div>
        <div className="splash-wordmark">
          <div className="splash-name">Tessaryn</div>
          <div className="splash-tagline mono">{t('sidebar.tagline')}</div>
        </div>
      </div>
    </div>
  );
}
