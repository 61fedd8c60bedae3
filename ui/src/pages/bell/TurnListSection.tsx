import { useState, type FormEvent } from 'react';
import { EditableText } from '../../controls/EditableText';
import { TrashIcon } from '../../controls/TrashIcon';
import { useConfirm } from '../../feedback/ConfirmProvider';
import { useToast } from '../../feedback/ToastProvider';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { SchoolView } from '../../ipc/types';
import { movedTurnOrder, turnColor, turnDuties, turnSwatch } from './turns';
import { useSubmitOnce } from '../../controls/useSubmitOnce';

/** The turns in their order: rename, move, remove, and a new one at the end. */
export function TurnListSection({ school, mutate }: { school: SchoolView; mutate: (operation: () => Promise<SchoolView>) => Promise<boolean> }) {
  const api = useApi();
  const { t } = useI18n();
  const confirm = useConfirm();
  const toast = useToast();
  const turnIds = school.turns.map((turn) => turn.id);
  const [newName, setNewName] = useState('');
  const submitOnce = useSubmitOnce();
  const hasTurns = school.turns.length > 0;

  const addTurn = (event: FormEvent) => {
    event.preventDefault();
    const name = newName.trim();
    if (name === '') return;
    void submitOnce(async () => {
      if (await mutate(() => api.addTurn(school.id, name))) setNewName('');
    });
  };
  const move = (index: number, direction: -1 | 1) => {
    const order = movedTurnOrder(turnIds, index, direction);
    if (order) void mutate(() => api.reorderTurns(school.id, order));
  };
  const removeTurn = async (turnId: string, name: string) => {
    const { teachers, duties } = turnDuties(school, turnId);
    const details = [t('oncall.removeTurnDetail')];
    if (teachers > 0) details.push(t('oncall.removeTurnOnCallDetail', { teachers, duties }));
    const ok = await confirm({
      title: t('oncall.removeTurnTitle'),
      body: t('oncall.removeTurnConfirm', { name }),
      details,
      danger: true,
      confirmLabel: t('common.delete'),
    });
    if (ok && (await mutate(() => api.removeTurn(school.id, turnId)))) toast.success(t('oncall.turnRemovedToast'));
  };

  return (
    <section className="oncall-section">
      <div className="oncall-section-head">
        <span className="eyebrow">{t('oncall.turnsSectionTitle')}</span>
        <span className="panel-meta">{school.turns.length}</span>
      </div>
      {!hasTurns ? (
        <p className="muted">{t('oncall.noTurnsHint')}</p>
      ) : (
        <ul className="turn-list">
          {school.turns.map((turn, index) => (
            <li key={turn.id} className="turn-row" style={turnSwatch(turnColor(index))}>
              <span className="turn-swatch" aria-hidden="true" />
              <EditableText
                value={turn.name}
                onSave={async (name) => {
                  if (!(await mutate(() => api.renameTurn(school.id, turn.id, name)))) throw new Error('rename turn failed');
                }}
              />
              <span className="turn-row-actions">
                <button type="button" className="icon" aria-label={t('oncall.moveUp')} title={t('oncall.moveUp')} disabled={index === 0} onClick={() => move(index, -1)}>
                  ↑
                </button>
                <button
                  type="button"
                  className="icon"
                  aria-label={t('oncall.moveDown')}
                  title={t('oncall.moveDown')}
                  disabled={index === school.turns.length - 1}
                  onClick={() => move(index, 1)}
                >
                  ↓
                </button>
                <button type="button" className="icon icon-danger" aria-label={t('oncall.removeTurnAria', { name: turn.name })} onClick={() => void removeTurn(turn.id, turn.name)}>
                  <TrashIcon />
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
      <form className="turn-add" onSubmit={addTurn}>
        <input value={newName} placeholder={t('oncall.addTurnPlaceholder')} aria-label={t('oncall.addTurnPlaceholder')} onChange={(e) => setNewName(e.target.value)} />
        <button type="submit" disabled={newName.trim() === ''}>
          {t('oncall.addTurn')}
        </button>
      </form>
    </section>
  );
}
