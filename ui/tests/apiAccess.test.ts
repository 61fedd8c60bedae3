import { readdirSync, readFileSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const SRC = resolve(__dirname, '../src');

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

// The names a module imports as values from the client module (type-only imports left out).
function clientImports(text: string): string[] {
  return [...text.matchAll(/import\s+(?!type\b)\{([^}]*)\}\s+from\s+'[./]*\/?ipc\/api'|import\s+(?!type\b)\{([^}]*)\}\s+from\s+'\.\/api'/g)].flatMap((match) =>
    (match[1] ?? match[2])
      .split(',')
      .map((name) => name.trim())
      .filter((name) => name !== '' && !name.startsWith('type ')),
  );
}

describe('how the interface reaches the core', () => {
  it('pages and stores take the client from useApi, and only the client module and its hook name the one instance', () => {
    const offenders = sources(SRC)
      .filter((path) => !['ipc/api.ts', 'ipc/useApi.tsx'].includes(relative(SRC, path)))
      .filter((path) => clientImports(readFileSync(path, 'utf8')).includes('api'))
      .map((path) => relative(SRC, path));
    expect(offenders).toEqual([]);
  });
});
