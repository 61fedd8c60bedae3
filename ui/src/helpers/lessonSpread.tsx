import { useEffect, useRef } from 'react';
import { useI18n } from '../i18n/I18nProvider';
import type { BlockPattern, TimeSlotView } from '../ipc/types';
import { SearchSelect } from '../controls/SearchSelect';
import type { TooltipBind } from '../controls/CursorTooltip';
import {
  addGap,
  clearGap,
  defaultBlocks,
  formatBlockPattern,
  joinBlocks,
  normalizeGaps,
  patternDaySpan,
  splitBlock,
} from './blockPattern';
import './lessonSpread.css';

export const SINGLE_CLICK_DELAY_MS = 220;

export function classDays(bellSchedule: readonly TimeSlotView[]): number {
  return new Set(bellSchedule.filter((slot) => slot.kind === 'Class').map((slot) => slot.dayOfWeek)).size;
}

export function spreadImpossible(slots: number, days: number): boolean {
  return days > 0 && slots > days;
}

export function mostBlocks(slots: number, days: number): number {
  return days > 0 ? Math.min(days, slots) : slots;
}

export interface TrackRules {
  canSplit: boolean;
  hasRoom: boolean;
  full: boolean;
}

export function trackRules(blocks: readonly number[], gaps: readonly number[], slots: number, days: number): TrackRules {
  const full = blocks.length >= mostBlocks(slots, days);
  const hasRoom = days <= 0 || patternDaySpan(blocks, gaps) < days;
  return { full, hasRoom, canSplit: !full && hasRoom };
}

export interface BlockPatternEditorProps {
  pattern: BlockPattern;
  slots: number;
  classDays: number;
  onChange: (pattern: BlockPattern) => void;
  tooltipBind?: TooltipBind;
}

const noTooltip: TooltipBind = () => ({ onMouseEnter: () => {}, onMouseMove: () => {}, onMouseLeave: () => {} });

export function BlockPatternEditor({ pattern, slots, classDays: days, onChange, tooltipBind = noTooltip }: BlockPatternEditorProps) {
  const { t } = useI18n();
  const impossible = spreadImpossible(slots, days);
  const options = [
    { id: 'spread', label: t('assignments.blockPattern.spread'), disabled: impossible },
    { id: 'fixedBlocks', label: t('assignments.blockPattern.fixed') },
  ];
  const choose = (kind: string) =>
    onChange(kind === 'spread' ? { kind: 'spread' } : { kind: 'fixedBlocks', blocks: defaultBlocks(slots, days), gaps: [] });
  return (
    <div className="block-pattern-editor">
      <SearchSelect
        options={options}
        value={pattern.kind}
        onChange={choose}
        searchable={false}
        sorted={false}
        ariaLabel={t('assignments.blockPattern.col')}
      />
      {pattern.kind === 'fixedBlocks' ? (
        <BlocksTrack
          blocks={pattern.blocks}
          gaps={normalizeGaps(pattern.blocks, pattern.gaps)}
          slots={slots}
          days={days}
          onChange={(next) => onChange({ kind: 'fixedBlocks', blocks: next.blocks, gaps: next.gaps })}
          tooltipBind={tooltipBind}
        />
      ) : (
        impossible && (
          <div className="block-pattern-warning" role="alert">
            {t('assignments.blockPattern.tooManyForSpread')}
          </div>
        )
      )}
    </div>
  );
}

function BlocksTrack({
  blocks,
  gaps,
  slots,
  days,
  onChange,
  tooltipBind,
}: {
  blocks: number[];
  gaps: number[];
  slots: number;
  days: number;
  onChange: (next: { blocks: number[]; gaps: number[] }) => void;
  tooltipBind: TooltipBind;
}) {
  const { t } = useI18n();
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());
  const rules = trackRules(blocks, gaps, slots, days);

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const cancelClick = (index: number) => {
    const timer = timers.current.get(index);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(index);
  };

  const singleClick = (index: number, action: () => void) => {
    cancelClick(index);
    timers.current.set(
      index,
      setTimeout(() => {
        timers.current.delete(index);
        action();
      }, SINGLE_CLICK_DELAY_MS),
    );
  };

  const addFreeDay = (index: number) => {
    cancelClick(index);
    if (rules.hasRoom) onChange({ blocks, gaps: addGap(gaps, index) });
  };

  const splitReason = rules.canSplit
    ? t('assignments.blockPattern.split')
    : rules.full
      ? t('assignments.blockPattern.maxBlocks')
      : t('assignments.blockPattern.gapMax');

  return (
    <div className="blocks-track" role="group" aria-label={`${t('assignments.blockPattern.fixed')}: ${formatBlockPattern(blocks, gaps)}`}>
      {blocks.map((length, blockIndex) => (
        <div key={blockIndex} className="blocks-track-item">
          {blockIndex > 0 && (
            <Connector
              gap={gaps[blockIndex - 1]}
              hasRoom={rules.hasRoom}
              tooltipBind={tooltipBind}
              onSingle={() =>
                singleClick(blockIndex - 1, () =>
                  onChange(
                    gaps[blockIndex - 1] > 0
                      ? { blocks, gaps: clearGap(gaps, blockIndex - 1) }
                      : joinBlocks(blocks, gaps, blockIndex - 1),
                  ),
                )
              }
              onAddDay={() => addFreeDay(blockIndex - 1)}
            />
          )}
          <div className="blocks-track-block">
            <span className="blocks-track-length mono">{length}</span>
            <div className="blocks-track-cells">
              {Array.from({ length }, (_, cell) => (
                <span key={cell} className="blocks-track-cell-wrap">
                  <span className="blocks-track-cell" />
                  {cell < length - 1 && (
                    <button
                      type="button"
                      className="blocks-track-split"
                      aria-label={t('assignments.blockPattern.split')}
                      aria-disabled={!rules.canSplit}
                      {...tooltipBind(splitReason)}
                      onClick={() => {
                        if (rules.canSplit) onChange(splitBlock(blocks, gaps, blockIndex, cell + 1));
                      }}
                    />
                  )}
                </span>
              ))}
            </div>
          </div>
        </div>
      ))}
    </div>
  );
}

function Connector({
  gap,
  hasRoom,
  tooltipBind,
  onSingle,
  onAddDay,
}: {
  gap: number;
  hasRoom: boolean;
  tooltipBind: TooltipBind;
  onSingle: () => void;
  onAddDay: () => void;
}) {
  const { t } = useI18n();
  const name = gap > 0 ? t('assignments.blockPattern.gapRemove') : t('assignments.blockPattern.join');
  const tooltip = hasRoom ? `${name}\n${t('assignments.blockPattern.gapAdd')}` : name;
  return (
    <button
      type="button"
      className={gap > 0 ? 'blocks-track-gap' : 'blocks-track-join'}
      aria-label={name}
      {...tooltipBind(tooltip)}
      onClick={onSingle}
      onDoubleClick={onAddDay}
      onContextMenu={(event) => {
        event.preventDefault();
        onAddDay();
      }}
    >
      {gap > 0 ? gap : '+'}
    </button>
  );
}
