import { useCallback, useEffect, useState } from 'react';
import type { TextKey } from '../i18n/language';
import { pageTransport } from '../ipc/api';
import type { ShellServices } from '../ipc/transport';

export type TextSize = 'sm' | 'md' | 'lg' | 'xl';
export type ThemeChoice = 'light' | 'system' | 'dark';
export type ResolvedTheme = 'light' | 'dark';

export const TEXT_SIZE_STORAGE_KEY = 'tessaryn.textSize';
export const THEME_STORAGE_KEY = 'tessaryn.theme';

export const textSizeOptions: readonly { value: TextSize; labelKey: TextKey; sample: string; scale: number }[] = [
  { value: 'sm', labelKey: 'textSize.sm', sample: '0.9×', scale: 0.9 },
  { value: 'md', labelKey: 'textSize.md', sample: '1.0×', scale: 1 },
  { value: 'lg', labelKey: 'textSize.lg', sample: '1.15×', scale: 1.15 },
  { value: 'xl', labelKey: 'textSize.xl', sample: '1.3×', scale: 1.3 },
];

export const themeOptions: readonly { value: ThemeChoice; labelKey: TextKey; hintKey: TextKey }[] = [
  { value: 'light', labelKey: 'theme.light', hintKey: 'theme.lightHint' },
  { value: 'system', labelKey: 'theme.system', hintKey: 'theme.systemHint' },
  { value: 'dark', labelKey: 'theme.dark', hintKey: 'theme.darkHint' },
];

const DARK_QUERY = '(prefers-color-scheme: dark)';

function readStored(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function writeStored(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // The preference then lasts only until the page closes.
  }
}

export function storedTextSize(): TextSize {
  const value = readStored(TEXT_SIZE_STORAGE_KEY);
  return textSizeOptions.some((o) => o.value === value) ? (value as TextSize) : 'md';
}

export function storedTheme(): ThemeChoice {
  const value = readStored(THEME_STORAGE_KEY);
  return themeOptions.some((o) => o.value === value) ? (value as ThemeChoice) : 'system';
}

export function applyTextSize(size: TextSize): void {
  document.documentElement.setAttribute('data-text-size', size);
}

function systemPrefersDark(): boolean {
  try {
    return typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;
  } catch {
    return false;
  }
}

export function resolveTheme(choice: ThemeChoice): ResolvedTheme {
  if (choice === 'system') return systemPrefersDark() ? 'dark' : 'light';
  return choice;
}

const WINDOW_BACKGROUND: Record<ResolvedTheme, { red: number; green: number; blue: number }> = {
  dark: { red: 20, green: 22, blue: 26 },
  light: { red: 246, green: 244, blue: 239 },
};

/** Gives the desktop window the theme's native look and background; failures are swallowed. */
export async function syncWindowTheme(shell: ShellServices, choice: ThemeChoice): Promise<void> {
  try {
    await shell.setWindowTheme(choice === 'system' ? null : choice);
    await shell.setWindowBackground(WINDOW_BACKGROUND[resolveTheme(choice)]);
  } catch {
    // The document's colours come from the attribute and are right regardless.
  }
}

export function applyTheme(choice: ThemeChoice, shell: ShellServices): void {
  document.documentElement.setAttribute('data-theme', resolveTheme(choice));
  if (shell.inDesktopShell) void syncWindowTheme(shell, choice);
}

export function useTextSize(): [TextSize, (size: TextSize) => void] {
  const [size, setSize] = useState<TextSize>(storedTextSize);
  useEffect(() => applyTextSize(size), [size]);
  const set = useCallback((next: TextSize) => {
    writeStored(TEXT_SIZE_STORAGE_KEY, next);
    applyTextSize(next);
    setSize(next);
  }, []);
  return [size, set];
}

export function useTheme(shell: ShellServices = pageTransport.shell): [ThemeChoice, (choice: ThemeChoice) => void] {
  const [choice, setChoice] = useState<ThemeChoice>(storedTheme);
  useEffect(() => {
    applyTheme(choice, shell);
    if (choice !== 'system' || typeof matchMedia !== 'function') return;
    const query = matchMedia(DARK_QUERY);
    const follow = () => applyTheme('system', shell);
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, [choice, shell]);
  const set = useCallback(
    (next: ThemeChoice) => {
      writeStored(THEME_STORAGE_KEY, next);
      applyTheme(next, shell);
      setChoice(next);
    },
    [shell],
  );
  return [choice, set];
}
