import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const SOURCE = resolve(__dirname, '../src');

function sourceFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

const importPattern = /(?:^|\n)\s*(?:import|export)\s[^;]*?from\s+'(\.[^']+)'/g;

/** The source files a file imports, type-only imports included. */
function importsOf(file: string, known: ReadonlySet<string>): string[] {
  const text = readFileSync(file, 'utf8');
  return [...text.matchAll(importPattern)].flatMap((match) => {
    const base = resolve(dirname(file), match[1]);
    const target = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts')].find((candidate) => known.has(candidate));
    return target ? [target] : [];
  });
}

/** Every cycle of the import graph, each once, as the list of its files from its first file in sorted order. */
function importCycles(): string[][] {
  const files = sourceFiles(SOURCE).sort();
  const known = new Set(files);
  const graph = new Map(files.map((file) => [file, importsOf(file, known)]));
  const cycles = new Set<string>();
  const state = new Map<string, 'open' | 'done'>();
  const path: string[] = [];
  const visit = (file: string) => {
    state.set(file, 'open');
    path.push(file);
    for (const next of graph.get(file) ?? []) {
      if (state.get(next) === 'open') {
        const cycle = path.slice(path.indexOf(next)).map((f) => relative(SOURCE, f));
        const start = cycle.indexOf([...cycle].sort()[0]);
        cycles.add([...cycle.slice(start), ...cycle.slice(0, start)].join(' -> '));
      } else if (!state.has(next)) visit(next);
    }
    path.pop();
    state.set(file, 'done');
  };
  for (const file of files) if (!state.has(file)) visit(file);
  return [...cycles].sort().map((cycle) => cycle.split(' -> '));
}

/** Every pair of folders that import each other, directly or through other folders, as "a <-> b". */
function folderCycles(): string[] {
  const files = sourceFiles(SOURCE);
  const known = new Set(files);
  const folderOf = (file: string) => relative(SOURCE, dirname(file)) || '.';
  const edges = new Map<string, Set<string>>();
  for (const file of files) {
    for (const target of importsOf(file, known)) {
      const from = folderOf(file);
      const to = folderOf(target);
      if (from !== to) edges.set(from, (edges.get(from) ?? new Set()).add(to));
    }
  }
  const reaches = (from: string, to: string) => {
    const seen = new Set<string>();
    const stack = [from];
    while (stack.length) {
      const folder = stack.pop()!;
      for (const next of edges.get(folder) ?? []) {
        if (next === to) return true;
        if (!seen.has(next)) stack.push(next), seen.add(next);
      }
    }
    return false;
  };
  const pairs = new Set<string>();
  for (const [from, targets] of edges) {
    for (const to of targets) if (reaches(to, from)) pairs.add([from, to].sort().join(' <-> '));
  }
  return [...pairs].sort();
}

describe('source imports', () => {
  it('form no cycle', () => {
    expect(importCycles()).toEqual([]);
  });

  it('form no cycle between folders', () => {
    expect(folderCycles()).toEqual([]);
  });
});
