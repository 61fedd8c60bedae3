import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { KNOWN_CORE_TEXTS } from '../src/ipc/coreTexts';
import { formatServiceError } from '../src/ipc/formatServiceError';
import { setPageLanguage } from '../src/i18n/language';

describe('formatServiceError', () => {
  setPageLanguage('en');
  it.each([
    ['a known domain code reads its dictionary text', { kind: 'domain', detail: { code: 'DuplicatedSubjectName' } }, 'Another subject already has that name.'],
    ['a domain code without a text reads as the code', { kind: 'domain', detail: { code: 'NotARealDomainError' } }, 'NotARealDomainError'],
    ['a domain error without a code shows its JSON', { kind: 'domain', detail: { message: 'x' } }, 'domain: {"message":"x"}'],
    ['a persistence error shows its detail', { kind: 'persistence', detail: 'disk full' }, 'disk full'],
    ['an argument refusal shows its detail', { kind: 'invalidArgument', detail: 'limit must be positive' }, 'limit must be positive'],
    ['an export error carries its kind', { kind: 'export', detail: 'io error: x' }, 'export: io error: x'],
    ['an optimizer setup error', { kind: 'setup', detail: 'y' }, 'setup: y'],
    ['an optimizer service error wraps its JSON', { kind: 'service', detail: { detail: 'gone', kind: 'persistence' } }, 'service: {"detail":"gone","kind":"persistence"}'],
    ['a thrown exception gives its message', new Error('boom'), 'boom'],
    ['a plain text refusal stays as it is', 'missing field `name`', 'missing field `name`'],
    ['an unknown command refusal', 'Command nope not found', 'Command nope not found'],
  ])('%s', (_name, error, expected) => {
    expect(formatServiceError(error)).toBe(expected);
  });

  it.each([
    ['a gone school', { kind: 'persistence', detail: 'school not found' }, 'Ese centro ya no existe.'],
    ['a malformed start time', { kind: 'invalidArgument', detail: 'start_time must be HH:MM' }, 'La hora de inicio debe escribirse como HH:MM.'],
    ['a missing end time', { kind: 'invalidArgument', detail: 'end_time must be HH:MM' }, 'La hora de fin debe escribirse como HH:MM.'],
    ['a version conflict', { kind: 'persistence', detail: 'version conflict: expected 7, found 9' }, 'El centro ha cambiado mientras tanto (versión 9, no 7). Vuelve a cargarlo e inténtalo de nuevo.'],
    ['a missing folder', { kind: 'invalidArgument', detail: 'the output folder does not exist: /tmp/x y' }, 'La carpeta /tmp/x y no existe.'],
    ['a run already going', { kind: 'setup', detail: 'the optimizer is already running' }, 'El optimizador ya se está ejecutando.'],
    ['a requirement without a room', { kind: 'setup', detail: 'no valid room found for class group g-1 subject s-2' }, 'Ningún aula puede acoger s-2 de g-1.'],
    ['a service error the page knows', { kind: 'service', detail: { detail: 'school not found', kind: 'persistence' } }, 'Ese centro ya no existe.'],
    ['a full disk', { kind: 'persistence', detail: 'io: write /d/schools/x.json.tmp: the disk is full' }, 'No se ha podido guardar: el disco donde Tessaryn guarda sus datos está lleno. Libera espacio e inténtalo de nuevo.'],
    ['a full disk after a run', { kind: 'service', detail: { detail: 'io: write /d/rosters/x/13.json.tmp: the disk is full', kind: 'persistence' } }, 'No se ha podido guardar: el disco donde Tessaryn guarda sus datos está lleno. Libera espacio e inténtalo de nuevo.'],
    ['a hand edit another window made first', { kind: 'invalidArgument', detail: 'teacher is already on call in that slot' }, 'Ese docente ya está de guardia en esa franja: el horario ha cambiado mientras tanto. Vuelve a abrirlo.'],
    // The export's toast says first that the export failed.
    ['a folder the PDFs may not go in', { kind: 'export', detail: 'io error: writing is not allowed: /media/cd/IES 2026-12-21' }, 'no se puede escribir en /media/cd/IES 2026-12-21: la carpeta es de solo lectura o no tienes permiso. Elige otra carpeta.'],
    ['a full disk under the PDFs', { kind: 'export', detail: 'io error: the disk is full: /e/2026-12-21/Grupos/1A.pdf' }, 'el disco está lleno (/e/2026-12-21/Grupos/1A.pdf). Libera espacio e inténtalo de nuevo.'],
  ])('%s reads in the page\'s own words', (_name, error, expected) => {
    setPageLanguage('es');
    try {
      expect(formatServiceError(error)).toBe(expected);
    } finally {
      setPageLanguage('en');
    }
  });

  it('fills the group name of a locked requirement', () => {
    const error = {
      kind: 'domain',
      detail: { code: 'RequirementLockedBySimultaneousGroup', message: { groupName: 'Languages' } },
    };
    expect(formatServiceError(error)).toContain('Languages');
  });
});

// The core's sources, for the texts the page words in its own language: a text changed there and
// not here would reach the page in English.
function coreSources(): string {
  const repository = resolve(__dirname, '../..');
  const read = (folder: string): string[] =>
    readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) return entry.name === 'tests' ? [] : read(path);
      return /\.(cpp|hpp)$/.test(entry.name) ? [readFileSync(path, 'utf8')] : [];
    });
  return ['application', 'optimizer', 'persistence', 'roster', 'domain', 'exporters', 'src'].flatMap((folder) => read(join(repository, folder))).join('\n');
}

describe('the core texts the page knows', () => {
  it('are each written by the core', () => {
    const sources = coreSources();
    const missing = KNOWN_CORE_TEXTS.map((known) => known.pattern.source)
      // A text may be put together from parts joined by ": " ("io: " + what failed + ": " +
      // "the disk is full"); the core writes each of them.
      .flatMap((source) => source.replace(/^\^|\$$/g, '').split(/\([^)]*\)|: /))
      .map((piece) => piece.trim())
      .filter((piece) => piece.length > 3)
      // A text may be made of a field's name and the rest ("start_time" + " must be HH:MM").
      .filter((piece) => {
        const [first, ...rest] = piece.split(' ');
        return !sources.includes(piece) && !(sources.includes(`"${first}"`) && sources.includes(` ${rest.join(' ')}`));
      });
    expect(missing).toEqual([]);
  });
});
