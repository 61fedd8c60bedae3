import { useI18n } from '../../i18n/I18nProvider';

const CHOSEN_ACCENT = new Set([1, 3, 6, 8, 11]);
const CHOSEN_LIGHT = new Set([4, 10]);
const CANDIDATES = [
  { rotate: -8, opacity: 0.45 },
  { rotate: -3, opacity: 0.6 },
  { rotate: 3, opacity: 0.8 },
];

function MiniTimetable({ chosen }: { chosen?: boolean }) {
  return (
    <span className={chosen ? 'mini-timetable is-chosen' : 'mini-timetable'}>
      {Array.from({ length: 12 }, (_, cell) => (
        <span
          key={cell}
          className={chosen && CHOSEN_ACCENT.has(cell) ? 'mini-cell is-accent' : chosen && CHOSEN_LIGHT.has(cell) ? 'mini-cell is-light' : 'mini-cell'}
        />
      ))}
    </span>
  );
}

export function ObjectivesIllustration({ active, total }: { active: number; total: number }) {
  const { t } = useI18n();
  return (
    <div className="panel objectives-illustration">
      <div className="objectives-stage" aria-hidden="true">
        <span className="objectives-candidates">
          {CANDIDATES.map(({ rotate, opacity }) => (
            <span key={rotate} className="objectives-candidate" style={{ transform: `rotate(${rotate}deg)`, opacity }}>
              <MiniTimetable />
            </span>
          ))}
        </span>
        <span className="objectives-sign">›</span>
        <span className="objectives-chosen">
          <MiniTimetable chosen />
          <span className="objectives-check">✓</span>
        </span>
      </div>
      <div className="objectives-text">
        <div className="eyebrow">{t('tuning.chooseHeading')}</div>
        <p>{t('tuning.chooseBody')}</p>
        <div className="objectives-active">{t('tuning.goalsActive', { active, total })}</div>
      </div>
    </div>
  );
}
