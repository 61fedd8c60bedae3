import { defineConfig } from 'vitest/config';

// The browser measurements of bench/ (`npm run bench:browser`): one file at a time, against the
// program that TESSARYN_BINARY names (the dev build by default).
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/**/*.measure.ts'],
    testTimeout: 600_000,
    hookTimeout: 180_000,
    fileParallelism: false,
  },
});
