import { useLocation, useNavigate } from 'react-router';
import { useI18n } from '../i18n/I18nProvider';
import { formatDuration } from './formatDuration';
import { SolveBell } from './SolveBell';
import { isElsewhere } from './solveState';
import { useSolve } from './SolveProvider';
import { secondsSince, useTicker } from './useTicker';
import './solveBeacon.css';

const BEACON_TICK_MS = 1000;

/** While a run goes on, a floating clock on every page but the optimizer's; it leads back there. */
export function SolveBeacon() {
  const { phase, startedAt } = useSolve();
  const { t } = useI18n();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const shown = phase === 'solving' && isElsewhere(pathname);
  const now = useTicker(shown, BEACON_TICK_MS);
  if (!shown) return null;
  const title = t('optimizer.beaconTitle');
  return (
    <button type="button" className="solve-beacon" title={title} aria-label={title} onClick={() => navigate('/optimizer')}>
      <span className="solve-beacon-disc">
        <SolveBell phase="solving" size={34} silent />
      </span>
      <span className="solve-beacon-text">
        <span className="solve-beacon-label">{t('optimizer.beaconLabel')}</span>
        <span className="solve-beacon-clock mono">{formatDuration(secondsSince(startedAt, now))}</span>
      </span>
    </button>
  );
}
