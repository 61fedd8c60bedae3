import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { TooltipBind } from '../../controls/CursorTooltip';
import { useDismiss } from '../../controls/useDismiss';
import { useI18n } from '../../i18n/I18nProvider';
import type { TextKey } from '../../i18n/language';
import type { DayOfWeek } from '../../ipc/types';
import { Icon } from '../../controls/Icon';
import { copyMenuLeft } from './weekSlots';

export function CopyDayMenu({
  day,
  targets,
  bind,
  onCopy,
}: {
  day: DayOfWeek;
  targets: DayOfWeek[];
  bind: TooltipBind;
  onCopy: (to: DayOfWeek[]) => void;
}) {
  const { t } = useI18n();
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const open = place !== null;

  useDismiss(open, [trigger, menu], () => setPlace(null));

  const toggle = () => {
    if (open) {
      setPlace(null);
      return;
    }
    const rect = trigger.current!.getBoundingClientRect();
    setPlace({ top: rect.bottom + 6, left: copyMenuLeft(rect.right, window.innerWidth) });
  };
  const choose = (to: DayOfWeek[]) => {
    setPlace(null);
    onCopy(to);
  };
  const dayName = (d: DayOfWeek) => t(`day.${d}` as TextKey);

  return (
    <>
      <button
        ref={trigger}
        type="button"
        className={`icon copy-day-trigger${open ? ' is-open' : ''}`}
        aria-label={t('bell.copyDay')}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={toggle}
        {...bind(t('bell.copyDay'))}
      >
        <Icon name="copy" size={13} />
      </button>
      {place &&
        createPortal(
          <div ref={menu} className="copy-day-menu" role="menu" style={{ top: place.top, left: place.left }}>
            <div className="copy-day-menu-head">{t('bell.copyHeader', { day: dayName(day) })}</div>
            {targets.map((target) => (
              <button key={target} type="button" role="menuitem" className="ghost copy-day-menu-item" onClick={() => choose([target])}>
                {dayName(target)}
              </button>
            ))}
            {targets.length > 1 && (
              <button type="button" role="menuitem" className="ghost copy-day-menu-item" onClick={() => choose(targets)}>
                {t('bell.copyAllDays')}
              </button>
            )}
            <div className="copy-day-menu-note faint">{t('bell.copyReplaces')}</div>
          </div>,
          document.body,
        )}
    </>
  );
}
