import { defineConfig, mergeConfig } from 'vitest/config';
import browser from './vitest.browser.config';

// The browser measurements of bench/: `npm run bench:browser`, one file at a time.
export default mergeConfig(browser, defineConfig({ test: { include: ['bench/**/*.measure.ts'], fileParallelism: false } }));
