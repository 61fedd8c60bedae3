import { useRef, useState } from 'react';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { Stepper } from '../controls/Stepper';
import { Switch } from '../controls/Switch';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { RosteringObjectives } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { useSchoolCommand } from './setup/schoolCommand';
import {
  activeGoals,
  balanceFamilies,
  LEVEL_RANGE,
  levelKey,
  MAX_WEEKLY_MIN,
  MIN_DAILY_RANGE,
  objectiveRules,
  withLevel,
  withMaxWeekly,
  withMinDaily,
  withRuleEnabled,
  type RuleKey,
} from './tuning/objectiveRules';
import { ObjectivesIllustration } from './tuning/ObjectivesIllustration';
import './tuning/tuning.css';

export default function TuningPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const [working, setWorking] = useState<RosteringObjectives | null>(current?.rosteringObjectives ?? null);
  const [workingFor, setWorkingFor] = useState<string | null>(current?.id ?? null);
  const latest = useRef(current);
  latest.current = current;
  const lastSent = useRef(0);

  // A fresh copy for each school; the core's answers for this school do not replace it.
  if ((current?.id ?? null) !== workingFor) {
    setWorkingFor(current?.id ?? null);
    setWorking(current?.rosteringObjectives ?? null);
  }

  if (!current) {
    return (
      <Page title={t('nav.tuning')} description={t('tuning.desc')}>
        <NoSchool />
      </Page>
    );
  }
  if (!working) return null;

  const change = (next: RosteringObjectives) => {
    setWorking(next);
    const schoolId = current.id;
    const sent = ++lastSent.current;
    void run((id) => api.setRosteringObjectives(id, next)).then((stored) => {
      // Each request carries every change before it, so the last one decides. When it
      // is refused the screen goes back to what is stored.
      const school = latest.current;
      if (!stored && sent === lastSent.current && school && school.id === schoolId) setWorking(school.rosteringObjectives);
    });
  };

  const { active, total } = activeGoals(working);

  const ruleControls = (key: RuleKey) => {
    if (key === 'minDailyTeachingSlots') {
      return (
        <label className="tuning-control">
          <span>{t('tuning.minDailyValueLabel')}</span>
          <Stepper
            value={working.minDailyTeachingSlots.minimum}
            min={MIN_DAILY_RANGE.min}
            max={MIN_DAILY_RANGE.max}
            ariaLabel={t('tuning.minDailyValueLabel')}
            onChange={(minimum) => change(withMinDaily(working, minimum))}
          />
        </label>
      );
    }
    if (key === 'maxWeeklyInSchoolSlots') {
      return (
        <>
          <label className="tuning-control">
            <span>{t('tuning.maxWeeklyValueLabel')}</span>
            <Stepper
              value={working.maxWeeklyInSchoolSlots.maximum}
              min={MAX_WEEKLY_MIN}
              ariaLabel={t('tuning.maxWeeklyValueLabel')}
              onChange={(maximum) => change(withMaxWeekly(working, { maximum }))}
            />
          </label>
          <div className="tuning-control">
            <span>{t('tuning.maxWeeklyIgnoreBreaksLabel')}</span>
            <Switch
              checked={working.maxWeeklyInSchoolSlots.ignoreBreakGaps}
              ariaLabel={t('tuning.maxWeeklyIgnoreBreaksLabel')}
              onChange={(ignoreBreakGaps) => change(withMaxWeekly(working, { ignoreBreakGaps }))}
            />
          </div>
        </>
      );
    }
    return null;
  };

  return (
    <Page title={t('nav.tuning')} description={t('tuning.desc')}>
      <ObjectivesIllustration active={active} total={total} />
      <div className="panel tuning-rules">
        {objectiveRules.map((rule) => {
          const enabled = working[rule.key].enabled;
          const title = t(rule.titleKey);
          return (
            <div key={rule.key} className={enabled ? 'tuning-rule' : 'tuning-rule is-disabled'} data-rule={rule.key}>
              <Switch checked={enabled} ariaLabel={t('tuning.enableAria', { title })} onChange={(on) => change(withRuleEnabled(working, rule.key, on))} />
              <div className="tuning-rule-text">
                <div className="tuning-rule-title">{title}</div>
                <div className="muted">{t(rule.ruleKey)}</div>
                {ruleControls(rule.key)}
              </div>
            </div>
          );
        })}
      </div>
      <div className="panel tuning-balance">
        <div className="tuning-balance-intro">
          <div className="eyebrow">{t('tuning.balanceHeading')}</div>
          <p className="muted">{t('tuning.balanceBody')}</p>
        </div>
        {balanceFamilies.map((family) => {
          const level = working.solverBalance[family.key];
          return (
            <div key={family.key} className="tuning-family" data-family={family.key}>
              <div className="tuning-rule-text">
                <div className="tuning-rule-title">{t(family.titleKey)}</div>
                <div className="muted">{t(family.descKey)}</div>
              </div>
              <span className="tuning-level">{t(levelKey(level))}</span>
              <Stepper
                value={level}
                min={LEVEL_RANGE.min}
                max={LEVEL_RANGE.max}
                ariaLabel={t(family.titleKey)}
                onChange={(next) => change(withLevel(working, family.key, next))}
              />
            </div>
          );
        })}
      </div>
    </Page>
  );
}
