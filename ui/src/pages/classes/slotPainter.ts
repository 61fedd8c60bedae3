import { rangeSlots, type BlockGrid, type Cell } from './blockGrid';

export type PaintOrigin = 'cell' | 'col' | 'row';

export interface Paint {
  sequence: number;
  slotIds: ReadonlySet<string>;
  /** true paints blocked, false paints free. */
  target: boolean;
  origin: PaintOrigin;
  /** Released: waiting for its command, no longer growing. */
  sending: boolean;
}

export interface Anchor extends Cell {
  target: boolean;
}

export interface PainterState {
  paint: Paint | null;
  anchor: Anchor | null;
  sequence: number;
}

/** What to send: the slots and whether they become blocked. */
export interface SlotChange {
  slotIds: string[];
  blocked: boolean;
}

export interface PainterStep {
  state: PainterState;
  send: SlotChange | null;
}

export const idlePainter: PainterState = { paint: null, anchor: null, sequence: 0 };

const unchanged = (state: PainterState): PainterStep => ({ state, send: null });

function startPaint(state: PainterState, slotIds: string[], target: boolean, origin: PaintOrigin, anchor: Anchor | null): PainterStep {
  const sequence = state.sequence + 1;
  return { state: { anchor, sequence, paint: { sequence, slotIds: new Set(slotIds), target, origin, sending: false } }, send: null };
}

export function pressCell(state: PainterState, grid: BlockGrid, stored: ReadonlySet<string>, cell: Cell, shift: boolean): PainterStep {
  const slot = grid.cells[cell.row]?.[cell.column];
  if (!slot) return unchanged(state);
  if (shift && state.anchor) return { state, send: { slotIds: rangeSlots(grid, state.anchor, cell), blocked: state.anchor.target } };
  const target = !stored.has(slot.id);
  return startPaint(state, [slot.id], target, 'cell', { ...cell, target });
}

/** A column or row toggle: frees when every slot is stored blocked, else blocks; the anchor stays. */
export function pressLine(state: PainterState, slotIds: string[], origin: 'col' | 'row', stored: ReadonlySet<string>): PainterStep {
  if (slotIds.length === 0) return unchanged(state);
  return startPaint(state, slotIds, !slotIds.every((id) => stored.has(id)), origin, state.anchor);
}

export function enter(state: PainterState, slotIds: string[], origin: PaintOrigin): PainterState {
  const paint = state.paint;
  if (!paint || paint.sending || paint.origin !== origin || slotIds.every((id) => paint.slotIds.has(id))) return state;
  return { ...state, paint: { ...paint, slotIds: new Set([...paint.slotIds, ...slotIds]) } };
}

export function release(state: PainterState): PainterStep & { sequence: number | null } {
  const paint = state.paint;
  if (!paint || paint.sending) return { ...unchanged(state), sequence: null };
  return {
    state: { ...state, paint: { ...paint, sending: true } },
    send: { slotIds: [...paint.slotIds], blocked: paint.target },
    sequence: paint.sequence,
  };
}

/** The command of a paint finished: its preview goes, unless a newer paint replaced it. */
export function settle(state: PainterState, sequence: number): PainterState {
  return state.paint && state.paint.sequence === sequence ? { ...state, paint: null } : state;
}

export function keyCell(state: PainterState, grid: BlockGrid, stored: ReadonlySet<string>, cell: Cell, shift: boolean): PainterStep {
  const slot = grid.cells[cell.row]?.[cell.column];
  if (!slot) return unchanged(state);
  if (shift && state.anchor) return { state, send: { slotIds: rangeSlots(grid, state.anchor, cell), blocked: state.anchor.target } };
  const target = !stored.has(slot.id);
  return { state: { ...state, anchor: { ...cell, target } }, send: { slotIds: [slot.id], blocked: target } };
}

export function shownBlocked(state: PainterState, stored: ReadonlySet<string>, slotId: string): boolean {
  const paint = state.paint;
  return paint && paint.slotIds.has(slotId) ? paint.target : stored.has(slotId);
}

export function lineShownBlocked(state: PainterState, stored: ReadonlySet<string>, slotIds: readonly string[]): boolean {
  return slotIds.length > 0 && slotIds.every((id) => shownBlocked(state, stored, id));
}
