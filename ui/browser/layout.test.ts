import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator } from 'playwright-core';
import { dictionaries, type Language } from '../src/i18n/dictionaries';
import type { SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, waitForSchool } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

const LANGUAGES: Language[] = ['es', 'ca', 'en'];

interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
  width: number;
  height: number;
}

const box = async (locator: Locator): Promise<Box> =>
  locator.evaluate((element) => {
    const { top, bottom, left, right, width, height } = element.getBoundingClientRect();
    return { top, bottom, left, right, width, height };
  });

// The demo school as a timetabler meets it: what each page draws, measured in the browser.
describe.skipIf(!binaryPresent)('the pages\' layout against tessaryn --serve', { timeout: 120_000 }, () => {
  let session: SchoolSession;
  let demo: SchoolView;

  beforeAll(async () => {
    session = await SchoolSession.start();
    demo = await session.openDemo();
  });

  afterAll(async () => {
    await session?.stop();
  });

  const page = () => session.page;
  const layer = () => session.layer();

  async function visit(path: string) {
    await page().locator(`a.sidebar-link[href="${path}"]`).click();
    await page().waitForURL(new RegExp(`${path}$`));
    await layer().locator('h1.page-title').waitFor();
    await animationsEnded();
  }

  /** Boxes are measured once the page has slid in: a loaded machine can still be animating it. */
  async function animationsEnded() {
    await page().evaluate(() =>
      Promise.all(
        document
          .getAnimations()
          .filter((animation) => animation.effect?.getTiming().iterations !== Infinity)
          .map((animation) => animation.finished.catch(() => undefined)),
      ),
    );
  }

  async function selectSchool(name: string) {
    await page().locator('.topbar-school-btn').click();
    await page().locator('.topbar-row-name', { hasText: name }).click();
    await waitForSchool(page(), name);
  }

  /** Loads a page afresh in a language and a text size; the demo stays the current school. */
  async function reload(path: string, language: Language, textSize = 'md') {
    await page().evaluate(
      ([chosen, size]) => {
        localStorage.setItem('tessaryn.language', chosen);
        localStorage.setItem('tessaryn.textSize', size);
      },
      [language, textSize],
    );
    await page().goto(`${session.served.origin}${path}`);
    await layer().locator('h1.page-title').waitFor();
  }

  it('keeps each expanded subject group\'s header above its rows, and below the group bar while scrolling', async () => {
    await visit('/subjects');
    await layer().getByRole('button', { name: 'Expand all' }).click();
    const groups = layer().locator('.collapsible-group');
    await expect.poll(() => layer().locator('.collapsible-body.is-open table').count()).toBe(await groups.count());
    const content = page().locator('.app-content');
    for (const group of await groups.all()) {
      // Each group in turn well below the sticky bars, where nothing sticks.
      const contentTop = (await box(content)).top;
      await content.evaluate((element, by) => element.scrollBy(0, by), (await box(group)).top - contentTop - 200);
      const header = await box(group.locator('thead th').first());
      const firstRow = group.locator('tbody tr').first();
      expect(header.bottom).toBeLessThanOrEqual((await box(firstRow)).top + 1);
      // A click on the first row's name reaches that row, not the header.
      const cell = await box(firstRow.locator('td').nth(1));
      const hit = await page().evaluate(
        ([x, y]) => document.elementFromPoint(x, y)?.closest('tr')?.parentElement?.tagName ?? null,
        [cell.left + cell.width / 2, cell.top + cell.height / 2],
      );
      expect(hit).toBe('TBODY');
    }

    // Scrolled until its second row would pass under the group bar, a group's header sticks right below the bar.
    let group = groups.first();
    for (const candidate of await groups.all()) {
      if ((await candidate.locator('tbody tr').count()) >= 3) {
        group = candidate;
        break;
      }
    }
    await content.evaluate((element) => element.scrollTo(0, 0));
    const secondRow = await box(group.locator('tbody tr').nth(1));
    const bar = await box(group.locator('.collapsible-bar'));
    const contentTop = (await box(content)).top;
    await content.evaluate((element, by) => element.scrollBy(0, by), secondRow.top - contentTop - 60);
    await expect.poll(async () => (await box(group.locator('.collapsible-bar'))).top).toBeLessThan(bar.top);
    const stuckBar = await box(group.locator('.collapsible-bar'));
    const stuckHeader = await box(group.locator('thead th').first());
    expect(Math.abs(stuckHeader.top - stuckBar.bottom)).toBeLessThanOrEqual(1);
    // The bar sticks at the top of what the page shows, so no row shows above it.
    expect(Math.abs(stuckBar.top - contentTop)).toBeLessThanOrEqual(1);
    await content.evaluate((element) => element.scrollTo(0, 0));
  });

  it('opens the workload, avoidance and turns dialogs at their own widths, the weekday headers apart', async () => {
    // The results page's styles are loaded first, as they are once a user has seen it.
    await visit('/results');
    await visit('/teachers');
    const firstTeacher = layer().locator('table.teachers-table tbody tr').first();

    await firstTeacher.locator('button.load-chip-total').click();
    const workload = page().locator('dialog.teacher-load-dialog[open]');
    await workload.waitFor();
    expect((await box(workload)).width).toBeCloseTo(780, 0);
    expect(await workload.locator('.detail-dialog-body').evaluate((body) => body.scrollWidth <= body.clientWidth)).toBe(true);
    await page().keyboard.press('Escape');
    await expect.poll(() => workload.count()).toBe(0);

    await firstTeacher.locator('button.avoid-summary').click();
    const avoidance = page().locator('dialog.availability-dialog[open]');
    await avoidance.waitFor();
    expect((await box(avoidance)).width).toBeCloseTo(820, 0);
    expect(await dayHeadersApart(avoidance.locator('table.availability-grid thead th:not(.availability-time):not(.availability-week)'))).toEqual([]);
    await page().keyboard.press('Escape');
    await expect.poll(() => avoidance.count()).toBe(0);

    await visit('/bell-schedule');
    await layer().getByRole('button', { name: /^Turns & on-call/ }).click();
    const turns = page().locator('dialog.oncall-turns-dialog[open]');
    await turns.waitFor();
    expect((await box(turns)).width).toBeCloseTo(960, 0);
    expect(await dayHeadersApart(turns.locator('table.turn-painter thead th:not(.turn-painter-time)'))).toEqual([]);
    await page().keyboard.press('Escape');
  });

  /** The headers whose text runs out of their own cell. */
  function dayHeadersApart(headers: Locator): Promise<string[]> {
    return headers.evaluateAll((cells) =>
      cells.flatMap((cell) => {
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
        const range = document.createRange();
        const outside: string[] = [];
        const own = cell.getBoundingClientRect();
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          range.selectNodeContents(node);
          const text = range.getBoundingClientRect();
          if (text.width > 0 && (text.left < own.left - 0.5 || text.right > own.right + 0.5)) outside.push(node.textContent ?? '');
        }
        return outside;
      }),
    );
  }

  it('paints the disc of each roster icon in the history in its roster\'s status colour', async () => {
    await visit('/events');
    const icons = layer().locator('.history-item:has(.history-icon.is-roster)');
    await expect.poll(() => icons.count()).toBeGreaterThan(0);
    for (const item of await icons.all()) {
      const disc = await item.locator('.history-icon.is-roster').evaluate((icon) => getComputedStyle(icon).backgroundColor);
      const status = await item.locator('.history-roster-chip .roster-status-dot').first().evaluate((dot) => getComputedStyle(dot).backgroundColor);
      expect(disc).toBe(status);
    }
  });

  it('closes only a popover on Escape, and the creation dialog keeps what was typed', async () => {
    const dialog = page().locator('dialog.create-dialog[open]');
    const escapeClosesOnlyThePopover = async (field: Locator, typed: string) => {
      await page().keyboard.press('Escape');
      await expect.poll(() => session.popover().count()).toBe(0);
      expect(await dialog.count()).toBe(1);
      expect(await field.inputValue()).toBe(typed);
    };

    // A tag select after a pick with the mouse: the popover stays open, its search field without the focus.
    await visit('/complementaries');
    await layer().getByRole('button', { name: 'New complementary activity' }).click();
    const activityName = dialog.getByPlaceholder('e.g. Family attention');
    await activityName.fill('Library duty');
    await dialog.getByRole('switch', { name: 'All teachers' }).click();
    await session.openPopover(dialog.getByRole('button', { name: '+ Add teacher' }));
    await session.popover().getByRole('option').first().click();
    await expect.poll(() => dialog.locator('.tag-select-tag').count()).toBe(1);
    expect(await session.popover().count()).toBe(1);
    expect(await page().evaluate(() => document.activeElement?.classList.contains('search-select-search') ?? false)).toBe(false);
    await escapeClosesOnlyThePopover(activityName, 'Library duty');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => dialog.count()).toBe(0);

    // A select without a search field: a school with only two departments.
    const small = await session.newSchool('Escape School');
    for (const name of ['Sciences', 'Languages']) await session.command('add_department', { schoolId: small.id, name });
    await page().reload();
    await waitForSchool(page(), demo.name);
    await selectSchool(small.name);
    await visit('/subjects');
    await layer().getByRole('button', { name: 'New subject' }).click();
    const subjectName = dialog.getByPlaceholder('e.g. Mathematics');
    await subjectName.fill('Astronomy');
    await session.openPopover(dialog.getByRole('button', { name: 'Department' }));
    expect(await session.popover().locator('input').count()).toBe(0);
    await escapeClosesOnlyThePopover(subjectName, 'Astronomy');
    // Escape without a popover still closes the dialog.
    await page().keyboard.press('Escape');
    await expect.poll(() => dialog.count()).toBe(0);
    await selectSchool(demo.name);
  });

  it('fits every filter placeholder into its field in each language at the largest text size', async () => {
    await reload('/teachers', 'en', 'xl');
    const field = layer().locator('input.list-controls-input').first();
    const placeholders = LANGUAGES.flatMap((language) =>
      Object.entries(dictionaries[language])
        .filter(([key]) => key.endsWith('.filterPlaceholder'))
        .map(([key, text]) => ({ language, key, text })),
    );
    // Every list page draws the same field; the texts are measured in its font.
    const measured = await field.evaluate((input: HTMLInputElement, texts) => {
      const style = getComputedStyle(input);
      const context = document.createElement('canvas').getContext('2d')!;
      context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return texts.map((entry) => ({ ...entry, width: Math.ceil(context.measureText(entry.text).width), room }));
    }, placeholders);
    expect(measured.length).toBeGreaterThan(20);
    expect(measured.filter((entry) => entry.width > entry.room)).toEqual([]);
    await reload('/overview', 'en');
  });

  it('keeps the teachers and complementaries tables inside their panel at 1200x720 with the largest text size', async () => {
    await page().setViewportSize({ width: 1200, height: 720 });
    try {
      for (const language of LANGUAGES) {
        await reload('/overview', language, 'xl');
        for (const path of ['/teachers', '/complementaries']) {
          await visit(path);
          const table = layer().locator('table.list').first();
          await table.waitFor();
          const panel = await box(table.locator('xpath=ancestor::*[contains(@class, "panel")][1]'));
          const lastHeader = await box(table.locator('thead th').last());
          expect((await box(table)).right, `${language} ${path}`).toBeLessThanOrEqual(panel.right);
          expect(lastHeader.right, `${language} ${path}`).toBeLessThanOrEqual(panel.right);
        }
      }
    } finally {
      await page().setViewportSize({ width: 1280, height: 720 });
      await reload('/overview', 'en');
    }
  });

  /** What a table of a page puts outside its panel, and the texts cut without an ellipsis. */
  async function tableFaults(table: Locator, what: string) {
    const panel = await box(table.locator('xpath=ancestor::*[contains(@class, "panel") or contains(@class, "collapsible-group")][1]'));
    const faults: string[] = [];
    const tableBox = await box(table);
    if (tableBox.right > panel.right + 0.5) faults.push(`${what}: the table ends at ${tableBox.right}, its panel at ${panel.right}`);
    for (const header of await table.locator('thead th').all()) {
      const cell = await box(header);
      if (cell.right > panel.right + 0.5) faults.push(`${what}: header "${await header.textContent()}" ends at ${cell.right}`);
    }
    for (const button of await table.locator('td.actions button').all()) {
      const own = await box(button);
      if (own.right > panel.right + 0.5 || own.left < panel.left - 0.5) faults.push(`${what}: "${await button.getAttribute('aria-label')}" at ${own.left}-${own.right}, panel ${panel.left}-${panel.right}`);
    }
    const scrolls = await page().locator('.app-content').evaluate((content) => content.scrollWidth > content.clientWidth + 1);
    if (scrolls) faults.push(`${what}: the page scrolls sideways`);
    faults.push(...(await spillingCells(table)).map((spill) => `${what}: ${spill}`));
    return [...faults, ...(await cutWithoutEllipsis(table.locator('*'))).map((text) => `${what}: "${text}" is cut without an ellipsis`)];
  }

  /** What a header or a cell holds beyond its own edges: a label cut at the column's edge, a control that reaches into the next column. */
  function spillingCells(table: Locator): Promise<string[]> {
    return table.locator('thead th, tbody td').evaluateAll((cells) =>
      cells.flatMap((cell) => {
        const box = cell.getBoundingClientRect();
        const left = box.left - 0.5;
        const right = box.right + 0.5;
        return [...cell.children]
          .filter((child) => {
            const own = child.getBoundingClientRect();
            return own.width > 0 && getComputedStyle(child).position !== 'absolute' && (own.left < left || own.right > right);
          })
          .map((child) => {
            const own = child.getBoundingClientRect();
            const header = cell.closest('table')!.querySelectorAll('thead th')[(cell as HTMLTableCellElement).cellIndex]?.textContent ?? '';
            return `"${child.textContent}" (${Math.round(own.width)} px) in ${cell.tagName === 'TH' ? 'the header' : 'a cell'} of column "${header}" (${Math.round(box.width)} px)`;
          });
      }),
    );
  }

  /** The texts among `elements` that overflow their box where no ellipsis can draw (a flex or grid box never draws one). */
  function cutWithoutEllipsis(elements: Locator): Promise<string[]> {
    return elements.evaluateAll((all) =>
      all
        .filter((element) => {
          if (element.scrollWidth <= element.clientWidth + 0.5) return false;
          const style = getComputedStyle(element);
          if (style.overflowX === 'visible') return false;
          const hasText = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent!.trim() !== '');
          if (!hasText) return false;
          return style.textOverflow !== 'ellipsis' || style.whiteSpace !== 'nowrap' || /flex|grid/.test(style.display);
        })
        .map((element) => element.textContent ?? ''),
    );
  }

  it('keeps an elective block of forty subjects inside its cell on the classes and assignments pages', async () => {
    const made = await session.newSchool('Options School');
    const schoolId = made.id;
    let options = made;
    for (let n = 1; n <= 38; n++) {
      options = await session.command<SchoolView>('create_subject', { schoolId, name: `Option ${n}`, code: `OP${String.fromCharCode(64 + Math.ceil(n / 26), 65 + (n % 26))}`, color: '#3497b2', departmentId: null });
    }
    await session.command('add_elective_block', {
      schoolId,
      name: 'Options',
      subjectAssignments: options.subjects.map((subject) => ({ subjectId: subject.id, teacherId: null, coTeacherId: null })),
      participatingClassGroupIds: [made.classGroups[0].id],
      weeklySlotsRequired: 2,
    });
    await page().reload();
    await waitForSchool(page(), demo.name);
    await selectSchool(made.name);
    try {
      await visit('/classes');
      const classes = layer().locator('table.classes-list');
      await classes.locator('.elective-chip').waitFor();
      const faults = await tableFaults(classes, 'classes');

      await visit('/assignments');
      const card = layer().locator('.collapsible-group').first();
      await card.locator('.collapsible-bar').click();
      const assignments = card.locator('table.assign-table');
      await assignments.locator('.elective-chip').waitFor();
      await animationsEnded();
      faults.push(...(await tableFaults(assignments, 'assignments')));
      const chip = await box(assignments.locator('.elective-chip'));
      const cell = await box(assignments.locator('tr.elective-row td').first());
      if (chip.right > cell.right + 0.5) faults.push(`assignments: the block's chip ends at ${chip.right}, its cell at ${cell.right}`);
      expect(faults).toEqual([]);
    } finally {
      await selectSchool(demo.name);
    }
  });

  it('keeps the assignments and complementaries tables inside their panels in every language and text size at 1200x720, and at 1600x900', { timeout: 600_000 }, async () => {
    const faults: string[] = [];
    try {
      for (const [width, height, sizes] of [
        [1200, 720, ['md', 'xl']],
        [1600, 900, ['md', 'xl']],
      ] as const) {
        await page().setViewportSize({ width, height });
        for (const language of LANGUAGES) {
          for (const size of sizes) {
            const where = `${width}x${height} ${language} ${size}`;
            await reload('/assignments', language, size);
            await animationsEnded();
            const card = layer().locator('.collapsible-group').first();
            await card.locator('.collapsible-bar').click();
            const assignments = card.locator('table.assign-table');
            await assignments.waitFor();
            await animationsEnded();
            faults.push(...(await tableFaults(assignments, `${where} assignments`)));

            await reload('/complementaries', language, size);
            await animationsEnded();
            const complementaries = layer().locator('table.complementaries-list');
            await complementaries.waitFor();
            faults.push(...(await tableFaults(complementaries, `${where} complementaries`)));
          }
        }
      }
      expect(faults).toEqual([]);
    } finally {
      await page().setViewportSize({ width: 1280, height: 720 });
      await reload('/overview', 'en');
    }
  });
});

// A roster with long names, as a timetabler meets it in each view of the results page.
describe.skipIf(!binaryPresent)('the timetable cards against tessaryn --serve', { timeout: 600_000 }, () => {
  let session: SchoolSession;
  let school: SchoolView;
  const page = () => session.page;
  const layer = () => session.layer();

  beforeAll(async () => {
    session = await SchoolSession.start();
    const made = await session.newSchool('Cards School');
    const schoolId = made.id;
    const group = made.classGroups[0];
    const [ada, blaise] = made.teachers;
    await session.command('rename_class_group', { schoolId, classGroupId: group.id, newName: '1º Bachillerato de Ciencias y Tecnología A' });
    await session.command('rename_teacher', { schoolId, teacherId: ada.id, newName: 'María de los Ángeles Fernández-Villaverde' });
    await session.command('add_room', { schoolId, name: 'Aula 39 · Laboratorio de Ciencias Naturales', capacity: 30, subjectIds: [] });
    for (const [subject, name, teacher, weeklySlots] of [
      [made.subjects[0], 'Matemáticas Aplicadas a las Ciencias Sociales II', ada, 5],
      [made.subjects[1], 'Educación Plástica, Visual y Audiovisual', blaise, 5],
    ] as const) {
      await session.command('rename_subject', { schoolId, subjectId: subject.id, newName: name });
      await session.command('assign_weekly_subject_requirement', { schoolId, classGroupId: group.id, subjectId: subject.id, weeklySlots });
      await session.command('assign_teacher_to_class_group', { schoolId, classGroupId: group.id, subjectId: subject.id, teacherId: teacher.id });
    }
    school = await session.school(schoolId);
    await session.runFromOptimizerPage(school);
  }, 300_000);

  afterAll(async () => {
    await session?.stop();
  });

  it('ends what does not fit in an ellipsis and cuts no line through, in every view, language and text size at 1200x720', async () => {
    await page().setViewportSize({ width: 1200, height: 720 });
    const faults: string[] = [];
    let measured = 0;
    for (const language of LANGUAGES) {
      for (const size of ['md', 'xl']) {
        await page().evaluate(
          ([chosen, textSize]) => {
            localStorage.setItem('tessaryn.language', chosen);
            localStorage.setItem('tessaryn.textSize', textSize);
          },
          [language, size],
        );
        await page().goto(`${session.served.origin}/results`);
        await layer().locator('.roster-list-open').first().click();
        await layer().locator('.roster-grid .grid-card').first().waitFor();
        const pills = layer().locator('.roster-panel-head button.view-pill');
        for (let view = 0; view < 3; view++) {
          await pills.nth(view).click();
          await expect.poll(() => pills.nth(view).getAttribute('aria-pressed')).toBe('true');
          const lines = layer().locator('.roster-grid .grid-card .card-line');
          await lines.first().waitFor();
          measured += await lines.count();
          const where = `${language} ${size} ${await pills.nth(view).textContent()}`;
          faults.push(...(await cutWithoutEllipsisIn(lines)).map((text) => `${where}: "${text}" is cut without an ellipsis`));
          const cut = await layer()
            .locator('.roster-grid-cell-body')
            .evaluateAll((bodies) =>
              bodies.flatMap((body) => {
                const edge = body.getBoundingClientRect().bottom;
                return [...body.querySelectorAll('.card-line')]
                  .filter((line) => {
                    const { top, bottom } = line.getBoundingClientRect();
                    return top < edge - 0.5 && bottom > edge + 0.5;
                  })
                  .map((line) => line.textContent ?? '');
              }),
            );
          faults.push(...cut.map((text) => `${where}: "${text}" is cut through at the cell's edge`));
        }
      }
    }
    expect(measured).toBeGreaterThan(50);
    expect(faults).toEqual([]);
  });

  function cutWithoutEllipsisIn(lines: Locator): Promise<string[]> {
    return lines.evaluateAll((all) =>
      all
        .filter((line) => line.scrollWidth > line.clientWidth + 0.5)
        .filter((line) => {
          const style = getComputedStyle(line);
          return style.textOverflow !== 'ellipsis' || style.whiteSpace !== 'nowrap' || style.overflowX === 'visible' || /flex|grid/.test(style.display);
        })
        .map((line) => line.textContent ?? ''),
    );
  }
});
