import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import ts from 'typescript';
import { beforeAll, describe, expect, it } from 'vitest';

// The core's own table, read from the program: `tessaryn_command_keys` calls each handler and
// prints the command names with the argument keys they read. It is the dev build's
// (build/dev, as `scripts/test` builds it), built here when it is not there yet;
// TESSARYN_COMMAND_KEYS names another build of it.
const repository = resolve(__dirname, '../..');
const devBuild = join(repository, 'build/dev');
const tool = resolve(process.env.TESSARYN_COMMAND_KEYS ?? join(devBuild, 'src/tessaryn_command_keys'));

/** Builds the tool in the dev build (configured first when it is not), or throws with the build's failure. */
function ensureTool() {
  if (existsSync(tool)) return;
  if (process.env.TESSARYN_COMMAND_KEYS) throw new Error(`TESSARYN_COMMAND_KEYS names no file: ${tool}`);
  const run = (args: string[]) => execFileSync('cmake', args, { cwd: repository, stdio: ['ignore', 'ignore', 'inherit'] });
  if (!existsSync(join(devBuild, 'CMakeCache.txt'))) run(['--preset', 'dev']);
  run(['--build', '--preset', 'dev', '-j', '3', '--target', 'tessaryn_command_keys']);
}

interface Keys {
  required: string[];
  optional: string[];
}

interface CoreCommand extends Keys {
  name: string;
  records: Record<string, string[]>;
}

/** The interface's table, `Commands` of ui/src/ipc/commands.ts, as the type checker reads it: each command's argument keys, `?` ones optional. */
function interfaceTable(): { commands: Map<string, Keys>; exportLabels: string[] } {
  const file = resolve(__dirname, '../src/ipc/commands.ts');
  const program = ts.createProgram([file], {
    strict: true,
    noEmit: true,
    skipLibCheck: true,
    target: ts.ScriptTarget.ES2022,
    module: ts.ModuleKind.ESNext,
    moduleResolution: ts.ModuleResolutionKind.Bundler,
  });
  const checker = program.getTypeChecker();
  const source = program.getSourceFile(file)!;
  const declaration = source.statements.find((node): node is ts.InterfaceDeclaration => ts.isInterfaceDeclaration(node) && node.name.text === 'Commands')!;
  const keysOf = (type: ts.Type): Keys => {
    const keys: Keys = { required: [], optional: [] };
    for (const member of type.getProperties()) (member.flags & ts.SymbolFlags.Optional ? keys.optional : keys.required).push(member.name);
    return keys;
  };
  const commands = new Map<string, Keys>();
  let exportLabels: string[] = [];
  for (const command of checker.getTypeAtLocation(declaration).getProperties()) {
    const args = checker.getTypeOfSymbolAtLocation(checker.getTypeOfSymbolAtLocation(command, declaration).getProperty('args')!, declaration);
    commands.set(command.name, keysOf(args));
    const labels = args.getProperty('labels');
    if (labels) exportLabels = keysOf(checker.getTypeOfSymbolAtLocation(labels, declaration)).required;
  }
  return { commands, exportLabels };
}

describe("the interface's command table against the core's", () => {
  const ui = interfaceTable();
  let core = new Map<string, CoreCommand>();

  // Building the tool takes minutes; the program then calls every handler on a fresh data
  // directory: seconds, more on a loaded machine.
  beforeAll(() => {
    ensureTool();
    // Each key the interface sends is looked for among the command's optional keys.
    const offered = [...ui.commands].flatMap(([name, keys]) => [...keys.required, ...keys.optional].map((key) => `${name}:${key}`));
    const output = execFileSync(tool, offered, { encoding: 'utf8', maxBuffer: 16 << 20 });
    core = new Map((JSON.parse(output) as { commands: CoreCommand[] }).commands.map((command) => [command.name, command]));
  }, 3_600_000);

  it('names the same commands', () => {
    expect(core.size).toBeGreaterThan(100);
    expect([...ui.commands.keys()].filter((name) => !core.has(name))).toEqual([]);
    expect([...core.keys()].filter((name) => !ui.commands.has(name))).toEqual([]);
  });

  it('always sends the keys the core requires, and only keys the core reads', () => {
    const mismatches = [...ui.commands].flatMap(([name, keys]) => {
      const own = core.get(name);
      if (!own) return [];
      const read = new Set([...own.required, ...own.optional]);
      return [
        ...own.required.filter((key) => !keys.required.includes(key)).map((key) => `${name}: the core requires ${key}`),
        ...[...keys.required, ...keys.optional].filter((key) => !read.has(key)).map((key) => `${name}: the core does not read ${key}`),
      ];
    });
    expect(mismatches).toEqual([]);
  });

  it('types the export labels with the members the core requires', () => {
    expect(core.get('export_roster_pdfs')?.records.labels).toHaveLength(18);
    expect([...ui.exportLabels].sort()).toEqual([...core.get('export_roster_pdfs')!.records.labels].sort());
  });
});
