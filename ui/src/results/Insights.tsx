import { useMemo, useState, type ReactNode } from 'react';
import { buildInSchoolInput, type InSchoolInput } from '../helpers/inSchool';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { TextKey } from '../i18n/language';
import type { RosterSolution, SchoolView } from '../ipc/types';
import { WorkloadInsight } from './WorkloadInsight';

export interface Insight {
  id: string;
  titleKey: TextKey;
  descriptionKey?: TextKey;
  render: (context: InSchoolInput) => ReactNode;
}

export interface InsightTab {
  id: string;
  titleKey: TextKey;
  insights: Insight[];
}

export const INSIGHT_TABS: readonly InsightTab[] = [
  {
    id: 'teachers',
    titleKey: 'insights.tabTeachers',
    insights: [
      {
        id: 'teacher-workload',
        titleKey: 'insights.workloadTitle',
        descriptionKey: 'insights.workloadDesc',
        render: (context) => <WorkloadInsight context={context} />,
      },
    ],
  },
];

/** Charts computed from the shown roster, below the grid. */
export function Insights({ roster, lookups, school }: { roster: RosterSolution; lookups: SchoolLookups; school: SchoolView }) {
  const { t } = useI18n();
  const [tabId, setTabId] = useState(INSIGHT_TABS[0].id);
  const context = useMemo(() => buildInSchoolInput(roster, lookups, school), [roster, lookups, school]);
  const tab = INSIGHT_TABS.find((candidate) => candidate.id === tabId) ?? INSIGHT_TABS[0];
  return (
    <section className="insights">
      {INSIGHT_TABS.length > 1 && (
        <div className="view-pills" role="tablist">
          {INSIGHT_TABS.map((candidate) => (
            <button
              key={candidate.id}
              type="button"
              role="tab"
              aria-selected={candidate.id === tab.id}
              className={candidate.id === tab.id ? 'view-pill is-active' : 'view-pill'}
              onClick={() => setTabId(candidate.id)}
            >
              {t(candidate.titleKey)}
            </button>
          ))}
        </div>
      )}
      <div className="insights-grid">
        {tab.insights.map((insight) => (
          <article key={insight.id} className="panel insight-panel">
            <header className="panel-head">
              <span className="panel-title">{t(insight.titleKey)}</span>
              {insight.descriptionKey && <span className="panel-meta insight-description">{t(insight.descriptionKey)}</span>}
            </header>
            <div className="insight-body">{insight.render(context)}</div>
          </article>
        ))}
      </div>
    </section>
  );
}
