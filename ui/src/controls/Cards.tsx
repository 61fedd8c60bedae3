import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import { Icon } from './Icon';
import type { TooltipBind } from './CursorTooltip';
import './cards.css';

export interface ContextMenuItem {
  key: string;
  label: string;
  onSelect: () => void;
}

export interface ContextMenuModel {
  x: number;
  y: number;
  items: ContextMenuItem[];
}

const MENU_MARGIN = 8;

export function ContextMenu({ menu, onClose }: { menu: ContextMenuModel; onClose: () => void }) {
  const element = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ left: menu.x, top: menu.y });

  useLayoutEffect(() => {
    const box = element.current;
    if (!box) return;
    const left = Math.max(MENU_MARGIN, Math.min(menu.x, window.innerWidth - box.offsetWidth - MENU_MARGIN));
    const top = Math.max(MENU_MARGIN, Math.min(menu.y, window.innerHeight - box.offsetHeight - MENU_MARGIN));
    setPlace({ left, top });
  }, [menu]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);

  // The menu takes the focus from what opened it and gives it back when it closes; as layout
  // effects, so that a dialog an item opens takes it after that.
  useLayoutEffect(() => {
    const opener = document.activeElement;
    element.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    return () => {
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, []);

  const onMenuKey = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    const items = [...(element.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    const next: Record<string, number> = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    };
    if (event.key in next && items.length > 0) {
      event.preventDefault();
      items[next[event.key]].focus();
    } else if (event.key === 'Tab') {
      event.preventDefault();
      onClose();
    }
  };

  return (
    <div
      className="context-menu-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={element} className="context-menu" role="menu" style={{ left: place.left, top: place.top }} onKeyDown={onMenuKey}>
        {menu.items.map((item) => (
          <button
            key={item.key}
            type="button"
            role="menuitem"
            className="context-menu-item"
            onClick={() => {
              onClose();
              item.onSelect();
            }}
          >
            {item.label}
          </button>
        ))}
      </div>
    </div>
  );
}

function tint(color: string): CSSProperties {
  return { '--card-color': color } as CSSProperties;
}

function joinLines(lines: (string | null | undefined | false)[]): string {
  return lines.filter((line): line is string => typeof line === 'string' && line !== '').join('\n');
}

export function CardPinBadge() {
  const { t } = useI18n();
  return (
    <span className="card-pin" title={t('results.pinnedLabel')}>
      <Icon name="pin" size={11} />
    </span>
  );
}

function CardButton({
  color,
  className,
  title,
  onOpen,
  children,
  bind,
}: {
  color: string;
  className?: string;
  title?: string;
  onOpen?: () => void;
  children: ReactNode;
  bind?: ReturnType<TooltipBind>;
}) {
  return (
    <button type="button" className={['card', className].filter(Boolean).join(' ')} style={tint(color)} title={title} onClick={onOpen} {...bind}>
      {children}
    </button>
  );
}

export interface AssignmentCardProps {
  subjectName: string;
  subjectColor?: string;
  teacherName?: string;
  coTeacherName?: string | null;
  className?: string;
  roomName?: string;
  showCard?: boolean;
  showTeacher?: boolean;
  showRoom?: boolean;
  pinned?: boolean;
  onOpen?: () => void;
}

export function AssignmentCard(props: AssignmentCardProps) {
  const { subjectName, subjectColor, teacherName = '', coTeacherName, className, roomName, showCard, showTeacher, showRoom, pinned, onOpen } = props;
  const teacherText = coTeacherName ? `${teacherName} + ${coTeacherName}` : teacherName;
  const title = joinLines([subjectName, showCard && className, showTeacher && teacherText, showRoom && roomName]);
  return (
    <CardButton color={subjectColor || 'var(--color-accent)'} title={title} onOpen={onOpen}>
      <span className="card-line card-title">
        {subjectName}
        {pinned && <CardPinBadge />}
      </span>
      {showCard && <span className="card-line">{className}</span>}
      {(showTeacher || showRoom) && (
        <span className="card-line">
          {showTeacher && teacherText}
          {showRoom && <span className={showTeacher ? 'card-room muted is-after' : 'card-room muted'}>{showTeacher ? `· ${roomName ?? ''}` : roomName}</span>}
        </span>
      )}
    </CardButton>
  );
}

export function ElectiveCard({
  title,
  subtitle,
  hint,
  subjectColor,
  pinned,
  onOpen,
}: {
  title: string;
  subtitle?: string;
  hint?: string;
  subjectColor?: string;
  pinned?: boolean;
  onOpen?: () => void;
}) {
  const { t } = useI18n();
  return (
    <CardButton color={subjectColor || 'var(--color-warn)'} className="card-elective" title={joinLines([t('results.electiveLabel'), title, subtitle, hint])} onOpen={onOpen}>
      <span className="card-line card-title">
        <Icon name="layers" size={11} />
        {title}
        {pinned && <CardPinBadge />}
      </span>
      {subtitle && <span className="card-line">{subtitle}</span>}
      {hint && <span className="card-line muted">{hint}</span>}
    </CardButton>
  );
}

function OnCallBadge() {
  const { t } = useI18n();
  return (
    <span className="card-oncall-badge">
      <Icon name="user" size={10} />
      {t('results.onCallLabel')}
    </span>
  );
}

export function OnCallCard({ teacherNames, showTeachers = true, onOpen }: { teacherNames: string[]; showTeachers?: boolean; onOpen?: () => void }) {
  const { t } = useI18n();
  const names = teacherNames.length > 0 ? teacherNames.join(', ') : '—';
  return (
    <CardButton color="var(--color-ink-4)" title={`${t('results.onCallLabel')} · ${names}`} onOpen={onOpen}>
      <OnCallBadge />
      {showTeachers && <span className="card-line">{names}</span>}
    </CardButton>
  );
}

export function OnCallSummaryCard({ teacherNames, bind, onOpen }: { teacherNames: string[]; bind: TooltipBind; onOpen?: () => void }) {
  const { t } = useI18n();
  const tooltip = `${t('results.onCallLabel')}\n${teacherNames.length > 0 ? teacherNames.join('\n') : '—'}`;
  const more = teacherNames.length - 2;
  return (
    <CardButton color="var(--color-ink-4)" onOpen={onOpen} bind={bind(tooltip)}>
      <OnCallBadge />
      {teacherNames.length > 0 && (
        <span className="card-line">
          {teacherNames.slice(0, 2).join(', ')}
          {more > 0 && ` ${t('results.onCallMore', { count: more })}`}
        </span>
      )}
    </CardButton>
  );
}

export function ComplementaryCard({
  name,
  code,
  color,
  teacherNames,
  showTeachers = false,
  onOpen,
}: {
  name: string;
  code: string;
  color?: string;
  teacherNames: string[];
  showTeachers?: boolean;
  onOpen?: () => void;
}) {
  const { t } = useI18n();
  const teachers = teacherNames.length > 0 ? teacherNames.join(', ') : '—';
  return (
    <CardButton color={color || 'var(--color-ink-4)'} title={joinLines([t('results.complementaryLabel'), name, teachers])} onOpen={onOpen}>
      <span className="card-line card-title">
        <span className="card-code">{code}</span>
        {name}
      </span>
      {showTeachers && <span className="card-line muted">{teachers}</span>}
    </CardButton>
  );
}
