import { useNavigate } from 'react-router';
import { useI18n } from '../i18n/I18nProvider';
import type { SchoolView, ValidationIssue } from '../ipc/types';
import {
  ISSUE_CATEGORY_LABELS,
  ISSUE_CATEGORY_ORDER,
  ISSUE_CHECK_LABELS,
  issueCategory,
  issueFixTarget,
  validationIssueText,
  type IssueCategory,
} from '../helpers/validationMessage';
import { STEP_STAGGER_MS } from '../solve/preflight';

const CHECK_DRAW_DELAY_MS = 300;
const PASSED_STAGGER_MS = 70;

export function PreflightSteps({ steps, checking }: { steps: readonly IssueCategory[]; checking: boolean }) {
  const { t } = useI18n();
  return (
    <>
      <ol className="preflight-steps">
        {steps.map((step, i) => {
          const delay = checking ? i * STEP_STAGGER_MS : i * PASSED_STAGGER_MS;
          return (
            <li key={step} className="preflight-step" style={{ animationDelay: `${delay}ms` }}>
              <span
                className="preflight-step-mark"
                style={{ ['--check-delay' as string]: `${checking ? delay + CHECK_DRAW_DELAY_MS : delay}ms` }}
                aria-hidden="true"
              >
                <svg viewBox="0 0 16 16" width="14" height="14">
                  <circle className="preflight-spinner" cx="8" cy="8" r="6" />
                  <path className="preflight-check" d="M4.2 8.4l2.4 2.4 5-5.4" />
                </svg>
              </span>
              <span>{t(ISSUE_CHECK_LABELS[step])}</span>
            </li>
          );
        })}
      </ol>
      <div className="preflight-bar" aria-hidden="true">
        <span />
      </div>
    </>
  );
}

export function PreflightPanel({ steps, checking }: { steps: readonly IssueCategory[]; checking: boolean }) {
  const { t } = useI18n();
  return (
    <section className={`optimizer-panel preflight ${checking ? 'is-checking' : 'is-passed'}`} aria-busy={checking}>
      <header className="preflight-head">
        <h2 className="preflight-title">
          {checking ? <span className="preflight-pulse" aria-hidden="true" /> : <span className="preflight-badge is-ok" aria-hidden="true">✓</span>}
          {t('validation.panelTitle')}
        </h2>
        <span className="preflight-meta">{checking ? t('validation.checkingEyebrow') : t('validation.passedMeta')}</span>
      </header>
      <PreflightSteps steps={steps} checking={checking} />
    </section>
  );
}

function PreflightErrorHead({ meta }: { meta: string }) {
  const { t } = useI18n();
  return (
    <header className="preflight-head">
      <h2 className="preflight-title">
        <span className="preflight-badge is-error" aria-hidden="true">
          !
        </span>
        {t('validation.panelTitle')}
      </h2>
      <span className="preflight-meta">{meta}</span>
    </header>
  );
}

/** A check that could not run: its error, and a way to run it again. */
export function PreflightFailedPanel({ error, onRetry }: { error: string; onRetry: () => void }) {
  const { t } = useI18n();
  return (
    <section className="optimizer-panel preflight is-failed">
      <PreflightErrorHead meta={t('validation.failedMeta')} />
      <p className="preflight-error">{t('validation.checkFailed', { error })}</p>
      <div className="optimizer-actions">
        <button type="button" className="outline size-sm" onClick={onRetry}>
          {t('common.retry')}
        </button>
      </div>
    </section>
  );
}

export function groupIssues(issues: readonly ValidationIssue[]): { category: IssueCategory; issues: ValidationIssue[] }[] {
  const byCategory = new Map<IssueCategory, ValidationIssue[]>();
  for (const issue of issues) {
    const category = issueCategory(issue.code);
    byCategory.set(category, [...(byCategory.get(category) ?? []), issue]);
  }
  return ISSUE_CATEGORY_ORDER.filter((category) => byCategory.has(category)).map((category) => ({
    category,
    issues: byCategory.get(category)!,
  }));
}

export function PreflightIssueGroups({ issues, school }: { issues: readonly ValidationIssue[]; school: SchoolView }) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const open = (issue: ValidationIssue) => {
    const target = issueFixTarget(issue);
    if (!target) return;
    navigate(target.focus ? `${target.route}?focus=${encodeURIComponent(target.focus)}` : target.route);
  };
  return (
    <div className="preflight-groups">
      {groupIssues(issues).map(({ category, issues: group }) => (
        <div key={category} className="preflight-group">
          <h3 className="preflight-group-title">{t(ISSUE_CATEGORY_LABELS[category])}</h3>
          <ul>
            {group.map((issue, index) => (
              <li key={index} className="preflight-issue">
                <span>{validationIssueText(t, school, issue)}</span>
                {issueFixTarget(issue) && (
                  <button type="button" className="outline size-sm" onClick={() => open(issue)}>
                    {t('validation.fix')} →
                  </button>
                )}
              </li>
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}

export function PreflightIssuesPanel({ issues, school }: { issues: readonly ValidationIssue[]; school: SchoolView }) {
  const { t } = useI18n();
  return (
    <section className="optimizer-panel preflight is-issues">
      <PreflightErrorHead meta={issues.length === 1 ? t('validation.issuesOne') : t('validation.issuesMany', { count: issues.length })} />
      <p className="muted">{t('validation.panelIntro')}</p>
      <PreflightIssueGroups issues={issues} school={school} />
    </section>
  );
}
