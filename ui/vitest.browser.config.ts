import { defineConfig } from 'vitest/config';

// Drives Debian's chromium through playwright-core against a real `tessaryn --serve`.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['browser/**/*.test.ts'],
    testTimeout: 60_000,
    // Starting the server and the browser, and seeding a school, take minutes on a busy machine.
    hookTimeout: 180_000,
    // Each file starts its own server and browser; two files at a time keep a machine of two
    // cores busy while one waits on a page.
    fileParallelism: true,
    maxWorkers: 2,
    // The machine may be busy: a page settles within seconds, not within the default second.
    expect: { poll: { timeout: 20_000 } },
  },
});
