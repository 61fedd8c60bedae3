import { placedSessionCount } from '../helpers/domain';
import { useI18n } from '../i18n/I18nProvider';
import type { RosterSolution } from '../ipc/types';
import { hasPlacements } from './storedPlacements';

/** The figure of the sessions a stored roster places, or the word that it was stored without them. */
export function PlacedSessions({ roster, className = '' }: { roster: RosterSolution; className?: string }) {
  const { t } = useI18n();
  if (hasPlacements(roster)) return <dd className={className}>{placedSessionCount(roster)}</dd>;
  return (
    <dd className={`${className} is-without-placements`.trim()} title={t('results.noPlacementsHint')}>
      {t('results.listNoPlacements')}
    </dd>
  );
}
