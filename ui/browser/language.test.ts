import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { dictionaries, type Language } from '../src/i18n/dictionaries';
import { binary, binaryPresent, openBrowser, serve, type Browser, type Served } from './harness';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

// The settings page offers each language under its own name.
const choices: [Language, string][] = [
  ['es', 'Español'],
  ['ca', 'Valencià'],
  ['en', 'English'],
];

describe.skipIf(!binaryPresent)('choosing the language on the settings page', () => {
  let served: Served;
  let browser: Browser;

  beforeAll(async () => {
    served = await serve();
    browser = await openBrowser();
    await browser.page.goto(served.url);
    await browser.page.waitForURL(/\/overview$/);
    await browser.page.locator('a.sidebar-link[href="/settings"]').click();
    await browser.page.waitForURL(/\/settings$/);
  });

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  const page = () => browser.page;
  const sidebarLabels = () => page().locator('.sidebar-link-label').allTextContents();

  it.each(choices)('%s puts the sidebar in that language', async (language, label) => {
    await page().getByRole('radio', { name: label }).click();
    const texts = dictionaries[language];
    await expect.poll(() => page().evaluate(() => document.documentElement.lang)).toBe(language);
    await expect.poll(sidebarLabels).toContain(texts['nav.settings']);
    const navTexts = Object.entries(texts)
      .filter(([key]) => key.startsWith('nav.'))
      .map(([, text]) => text);
    for (const shown of await sidebarLabels()) expect(navTexts).toContain(shown);
    expect(await page().getByRole('radio', { name: label }).getAttribute('aria-checked')).toBe('true');
    expect(await page().evaluate(() => localStorage.getItem('tessaryn.language'))).toBe(language);
  });
});
