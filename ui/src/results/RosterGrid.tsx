import type { MouseEvent } from 'react';
import type { TooltipBind } from '../controls/CursorTooltip';
import { WEEKDAYS } from '../helpers/domain';
import type { SchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import type { DayOfWeek, SchoolView } from '../ipc/types';
import { EntryCard } from './EntryCard';
import { cellKey, clock, type GridEntry, type TimeRow, type ViewBy } from './rosterGrid';

export interface RosterGridProps {
  rows: readonly TimeRow[];
  cells: ReadonlyMap<string, GridEntry[]>;
  viewBy: ViewBy;
  lookups: SchoolLookups;
  school: SchoolView | null;
  bind: TooltipBind;
  onOpen: (entry: GridEntry) => void;
  onCardMenu: (event: MouseEvent, entry: GridEntry) => void;
  onCellMenu: (event: MouseEvent, day: DayOfWeek, row: TimeRow) => void;
  /** The cells take the focus, so that Shift+F10 or the menu key opens their menu. */
  cellsTakeFocus?: boolean;
}

export function RosterGrid({ rows, cells, viewBy, lookups, school, bind, onOpen, onCardMenu, onCellMenu, cellsTakeFocus = false }: RosterGridProps) {
  const { t } = useI18n();
  return (
    <div className="roster-grid-frame">
      <table className="roster-grid">
        <thead>
          <tr>
            <th className="roster-grid-time">{t('common.time')}</th>
            {WEEKDAYS.map((day) => (
              <th key={day}>{t(`day.${day}`)}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => {
            const dayEntries = WEEKDAYS.map((day) => cells.get(cellKey(day, row.start, row.end)) ?? []);
            const hatched = row.isBreak && viewBy !== 'teacher' && dayEntries.every((entries) => entries.length === 0);
            return (
              <tr key={row.key} className={row.isBreak ? 'is-break' : undefined}>
                <th className="roster-grid-time mono" scope="row">{`${clock(row.start)}–${clock(row.end)}`}</th>
                {hatched ? (
                  <td className="roster-grid-break" colSpan={WEEKDAYS.length}>
                    {t('bell.break')}
                  </td>
                ) : (
                  WEEKDAYS.map((day, i) => (
                    <td
                      key={day}
                      className="roster-grid-cell"
                      tabIndex={cellsTakeFocus ? 0 : undefined}
                      aria-label={cellsTakeFocus ? `${t(`day.${day}`)} ${clock(row.start)}–${clock(row.end)}` : undefined}
                      onContextMenu={(event) => onCellMenu(event, day, row)}
                    >
                      <div className="roster-grid-cell-body">
                        {dayEntries[i].length === 0 && row.isBreak ? (
                          <span className="roster-grid-break-hint faint">{t('bell.break')}</span>
                        ) : (
                          dayEntries[i].map((entry, index) => (
                            <EntryCard
                              key={index}
                              entry={entry}
                              viewBy={viewBy}
                              lookups={lookups}
                              school={school}
                              bind={bind}
                              onOpen={() => onOpen(entry)}
                              onMenu={(event) => onCardMenu(event, entry)}
                            />
                          ))
                        )}
                      </div>
                    </td>
                  ))
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
