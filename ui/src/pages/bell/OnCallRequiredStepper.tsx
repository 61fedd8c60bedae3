import { useEffect, useRef, useState } from 'react';
import type { TooltipBind } from '../../controls/CursorTooltip';
import { useI18n } from '../../i18n/I18nProvider';

/**
 * Each click sends at once, counting from the working value; after a failed
 * command the stepper shows the stored value again.
 */
export function OnCallRequiredStepper({
  value,
  onChange,
  bind,
}: {
  value: number;
  onChange: (next: number) => Promise<boolean>;
  bind: TooltipBind;
}) {
  const { t } = useI18n();
  const [shown, setShown] = useState(value);
  const working = useRef(value);
  const stored = useRef(value);
  stored.current = value;

  useEffect(() => {
    working.current = value;
    setShown(value);
  }, [value]);

  const step = (delta: number) => {
    const next = Math.max(0, working.current + delta);
    if (next === working.current) return;
    working.current = next;
    setShown(next);
    void onChange(next).then((ok) => {
      if (!ok) {
        working.current = stored.current;
        setShown(stored.current);
      }
    });
  };

  return (
    <span className="oncall-stepper">
      <button type="button" className="ghost oncall-stepper-btn" aria-label={t('bell.fewerOnCall')} disabled={shown <= 0} onClick={() => step(-1)}>
        −
      </button>
      <span className="oncall-stepper-readout mono" {...bind(t('bell.onCallRequired'))}>
        <svg width={11} height={11} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.5} aria-hidden="true">
          <path d="M8 1.5 13.5 3.5v4c0 3.5-2.5 6-5.5 7-3-1-5.5-3.5-5.5-7v-4z" />
        </svg>
        {shown}
      </span>
      <button type="button" className="ghost oncall-stepper-btn" aria-label={t('bell.moreOnCall')} onClick={() => step(1)}>
        +
      </button>
    </span>
  );
}
