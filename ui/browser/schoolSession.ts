import type { Locator } from 'playwright-core';
import type { SchoolSummary, SchoolView } from '../src/ipc/types';
import { command, openBrowser, serve, type Browser, type Served, waitForSchool } from './harness';

const WEEKDAYS = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'];

/** One served program and one browser, with the steps the school page tests share. */
export class SchoolSession {
  private constructor(
    readonly served: Served,
    readonly browser: Browser,
  ) {}

  static async start(schoolRecords: string[] = []): Promise<SchoolSession> {
    const served = await serve(schoolRecords);
    const browser = await openBrowser();
    await browser.page.goto(served.url);
    await browser.page.waitForSelector('.app-shell');
    return new SchoolSession(served, browser);
  }

  async stop() {
    await this.browser.close();
    await this.served.stop();
  }

  get page() {
    return this.browser.page;
  }

  /** The page that the stage shows. */
  layer(): Locator {
    return this.page.locator('.page-layer.is-incoming');
  }

  confirmDialog(): Locator {
    return this.page.locator('dialog.confirm-dialog');
  }

  popover(): Locator {
    return this.page.locator('.search-select-popover');
  }

  command<T>(name: string, args: Record<string, unknown>): Promise<T> {
    return command<T>(this.served, name, args);
  }

  /** Makes the first stored school (the demo, on a fresh data directory) current, before every load of the page, and shows it. */
  async openDemo(): Promise<SchoolView> {
    const [first] = await this.command<SchoolSummary[]>('list_schools', {});
    const demo = await this.school(first.id);
    await this.page.addInitScript((id) => localStorage.setItem('tessaryn.activeSchoolId', id), demo.id);
    await this.page.goto(this.served.url);
    await this.page.waitForURL(/\/overview$/);
    await waitForSchool(this.page, demo.name);
    return demo;
  }

  school(id: string): Promise<SchoolView> {
    return this.command<SchoolView>('get_school', { id });
  }

  /** A new school with two class slots each weekday, two subjects, two teachers and the class group 1A. */
  async newSchool(name: string): Promise<SchoolView> {
    const { id } = await this.command<SchoolSummary>('create_school', { name });
    const schoolId = id;
    for (const [startTime, endTime] of [
      ['08:00', '09:00'],
      ['09:00', '10:00'],
    ]) {
      await this.command('add_time_slot_to_days', { schoolId, days: WEEKDAYS, startTime, endTime, onCallTeachersRequired: 0, kind: 'Class' });
    }
    await this.command('add_subject', { schoolId, name: 'Maths' });
    await this.command('add_subject', { schoolId, name: 'Art' });
    await this.command('add_teacher', { schoolId, idCard: 'T-1', fullName: 'Ada Lovelace' });
    await this.command('add_teacher', { schoolId, idCard: 'T-2', fullName: 'Blaise Pascal' });
    await this.command('add_class_group', { schoolId, name: '1A', numberOfStudents: 24 });
    return this.school(id);
  }

  /** Makes the school current and opens one of its pages. */
  async open(view: SchoolView, path: string) {
    await this.page.evaluate((id) => localStorage.setItem('tessaryn.activeSchoolId', id), view.id);
    await this.page.goto(`${this.served.origin}${path}`);
    await waitForSchool(this.page, view.name);
    await this.layer().locator('h1.page-title').waitFor();
  }

  /** One short run (5 s) of the school from the optimizer page, until the roster it stored can be viewed. */
  async runFromOptimizerPage(view: SchoolView) {
    await this.open(view, '/optimizer');
    await this.layer().locator('.optimizer-pill', { hasText: '5 s' }).click();
    const start = this.layer().getByRole('button', { name: 'Run optimizer', exact: true });
    await this.page.waitForFunction((button) => button instanceof HTMLButtonElement && !button.disabled, await start.elementHandle(), { timeout: 60_000 });
    await start.click();
    await this.layer().getByRole('button', { name: 'View results' }).waitFor({ timeout: 120_000 });
  }

  /** Opens a trigger's popover. */
  async openPopover(trigger: Locator) {
    if ((await trigger.getAttribute('aria-expanded')) !== 'true') await trigger.click();
    await this.popover().waitFor({ timeout: 5_000 });
  }

  /** Picks an entry of a select by the trigger's accessible name. */
  async choose(scope: Locator, name: string, option: string) {
    await this.openPopover(scope.getByRole('button', { name, exact: true }));
    await this.popover().getByRole('option', { name: option, exact: true }).click();
  }
}
