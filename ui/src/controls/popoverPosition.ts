const GAP = 4;
const MARGIN = 8;

export interface AnchorRect {
  top: number;
  bottom: number;
  left: number;
}

/** Where a popover goes next to its anchor: below unless above has more room and below is too small. */
export function popoverPosition(
  anchor: AnchorRect,
  popoverHeight: number,
  popoverWidth: number,
  viewport: { width: number; height: number },
): { top: number; left: number; maxHeight: number } {
  const left = Math.max(MARGIN, Math.min(anchor.left, viewport.width - popoverWidth - MARGIN));
  const below = viewport.height - anchor.bottom - GAP - MARGIN;
  const above = anchor.top - GAP - MARGIN;
  const upwards = popoverHeight > below && above > below;
  const maxHeight = Math.max(0, upwards ? above : below);
  const used = Math.min(popoverHeight, maxHeight);
  const top = upwards ? anchor.top - GAP - used : anchor.bottom + GAP;
  return { top, left, maxHeight };
}
