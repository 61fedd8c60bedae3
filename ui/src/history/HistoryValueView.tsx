import { Fragment } from 'react';
import { GAP_GLYPH, formatBlockPattern } from '../helpers/blockPattern';
import { useI18n } from '../i18n/I18nProvider';
import { hasTextKey } from '../i18n/language';
import type { HistoryValue } from '../ipc/types';
import type { Piece } from './historySentence';

export function SentencePieces({ pieces }: { pieces: readonly Piece[] }) {
  return (
    <>
      {pieces.map((piece, i) => (typeof piece === 'string' ? <Fragment key={i}>{piece}</Fragment> : <strong key={i}>{piece.strong}</strong>))}
    </>
  );
}

function PatternValue({ value }: { value: Extract<HistoryValue, { kind: 'pattern' }> }) {
  const { t } = useI18n();
  if (value.spread) return <span>{t('assignments.blockPattern.spread')}</span>;
  return (
    <span className="history-pattern" title={formatBlockPattern(value.blocks, value.gaps)}>
      {value.blocks.map((block, i) => {
        const gap = i > 0 ? (value.gaps[i - 1] ?? 0) : null;
        return (
          <Fragment key={i}>
            {gap === 0 && <span className="history-pattern-join">+</span>}
            {gap !== null && gap > 0 && (
              <span
                className="history-pattern-gap"
                aria-label={gap === 1 ? t('history.pattern.gapDay') : t('history.pattern.gapDayCount', { count: gap })}
              >
                {gap > 1 ? `${GAP_GLYPH}×${gap}` : GAP_GLYPH}
              </span>
            )}
            <span className="history-pattern-block mono">{block}</span>
          </Fragment>
        );
      })}
    </span>
  );
}

export function HistoryValueView({ value }: { value: HistoryValue }) {
  const { t } = useI18n();
  switch (value.kind) {
    case 'pattern':
      return <PatternValue value={value} />;
    case 'color':
      return (
        <span className="history-color">
          <span className="history-swatch" style={{ background: value.value }} />
          <span className="mono">{value.value.toUpperCase()}</span>
        </span>
      );
    case 'level': {
      const key = `history.level.${value.value}`;
      return <span className={`history-level level-${value.value}`}>{hasTextKey(key) ? t(key) : value.value}</span>;
    }
    default:
      return <span>{String(value.value)}</span>;
  }
}

/** Before (struck through) → after (bold); colours keep both swatches unstruck, levels go without a frame. */
export function ChangeChip({ before, after }: { before?: HistoryValue; after?: HistoryValue }) {
  const kind = (after ?? before)?.kind;
  const classes = ['history-chip', kind === 'color' ? 'is-color' : null, kind === 'level' ? 'is-level' : null].filter(Boolean).join(' ');
  return (
    <span className={classes}>
      {before && (
        <span className="history-chip-before">
          <HistoryValueView value={before} />
        </span>
      )}
      {before && after && <span className="history-chip-arrow">→</span>}
      {after && (
        <span className="history-chip-after">
          <HistoryValueView value={after} />
        </span>
      )}
    </span>
  );
}
