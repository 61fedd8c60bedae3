import { spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium, type BrowserContext, type Page } from 'playwright-core';

// The program under test: the dev build, unless TESSARYN_BINARY names another one.
export const binary = resolve(process.env.TESSARYN_BINARY ?? join(__dirname, '../../build/dev/src/tessaryn'));
export const binaryPresent = existsSync(binary);

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface Served {
  url: string;
  origin: string;
  token: string;
  stop: () => Promise<void>;
}

/** The id of the school that a stored school record holds. */
export function schoolRecordId(record: string): string {
  return (JSON.parse(readFileSync(record, 'utf8')) as { id: string }).id;
}

/** Starts `tessaryn --serve` on a fresh data directory, holding `schoolRecords` (stored school files) beside the demo, and waits for its address line. */
export async function serve(schoolRecords: string[] = []): Promise<Served> {
  const dataDir = mkdtempSync(join(tmpdir(), 'tessaryn-browser-'));
  if (schoolRecords.length > 0) mkdirSync(join(dataDir, 'schools'), { mode: 0o700 });
  for (const record of schoolRecords) {
    copyFileSync(record, join(dataDir, 'schools', `${schoolRecordId(record)}.json`));
  }
  const child: ChildProcess = spawn(binary, ['--serve', '--port', '0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise<string>((resolveUrl, reject) => {
    const timer = setTimeout(() => reject(new Error('tessaryn --serve printed no address within 90 s')), 90_000);
    child.once('exit', (code) => reject(new Error(`tessaryn --serve exited with ${code}`)));
    createInterface({ input: child.stdout! }).on('line', (line) => {
      const match = /^Tessaryn listening on (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)$/.exec(line.trim());
      if (match) {
        clearTimeout(timer);
        resolveUrl(match[1]);
      }
    });
  });
  const parsed = new URL(url);
  return {
    url,
    origin: parsed.origin,
    token: parsed.searchParams.get('token')!,
    stop: async () => {
      const exited = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      await exited;
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** Calls one command the way the page does, for the tests' own checks. */
export async function command<T>(served: Served, name: string, args: Record<string, unknown> = {}): Promise<T> {
  const response = await fetch(`${served.origin}/ipc/${name}`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${served.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(args),
  });
  const reply = await response.json();
  if (!response.ok) throw new Error(`${name} failed: ${JSON.stringify(reply)}`);
  return reply as T;
}

export interface Browser {
  context: BrowserContext;
  page: Page;
  close: () => Promise<void>;
}

/** Debian's chromium on a new empty profile, in English. */
export async function openBrowser(): Promise<Browser> {
  const profile = mkdtempSync(join(tmpdir(), 'tessaryn-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    locale: 'en-GB',
    reducedMotion: 'reduce',
  });
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** Waits until the switcher shows the school; usable in hooks, where `expect.poll` is not. */
export async function waitForSchool(page: Page, name: string) {
  await page.locator('.topbar-school-btn', { hasText: name }).waitFor({ timeout: 20_000 });
}
