import type { ReactNode } from 'react';
import { routeOrder, setupRoutes } from './routes';

export type Direction = 'up' | 'down' | null;

export interface Layer {
  key: string;
  element: ReactNode;
  keepAlive: boolean;
}

export interface StageState {
  layers: Layer[];
  activeKey: string | null;
  previousKey: string | null;
  direction: Direction;
}

export const MAX_KEPT_LAYERS = 12;

export function transitionDirection(from: string | null, to: string, hasFocusParam: boolean): Direction {
  if (hasFocusParam || from === null || from === to) return null;
  const a = routeOrder.indexOf(from);
  const b = routeOrder.indexOf(to);
  if (a < 0 || b < 0) return null;
  return b < a ? 'up' : 'down';
}

/** The stage after navigating to `path`, showing `element`. */
export function nextStage(state: StageState, path: string, element: ReactNode, hasFocusParam: boolean): StageState {
  const direction = transitionDirection(state.activeKey, path, hasFocusParam);
  const previousKey = direction ? state.activeKey : null;
  let layers = state.layers.some((layer) => layer.key === path)
    ? state.layers.map((layer) => (layer.key === path ? { ...layer, element } : layer))
    : [...state.layers, { key: path, element, keepAlive: setupRoutes.includes(path) }];
  layers = layers.filter((layer) => layer.keepAlive || layer.key === path || layer.key === previousKey);
  const kept = layers.filter((layer) => layer.keepAlive);
  let excess = kept.length - MAX_KEPT_LAYERS;
  if (excess > 0) {
    layers = layers.filter((layer) => {
      if (excess <= 0 || !layer.keepAlive || layer.key === path || layer.key === previousKey) return true;
      excess -= 1;
      return false;
    });
  }
  return { layers, activeKey: path, previousKey, direction };
}

/** The stage once the outgoing layer's animation has ended. */
export function settleStage(state: StageState): StageState {
  if (state.previousKey === null) return { ...state, direction: null };
  return {
    layers: state.layers.filter((layer) => layer.keepAlive || layer.key === state.activeKey),
    activeKey: state.activeKey,
    previousKey: null,
    direction: null,
  };
}
