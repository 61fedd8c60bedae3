const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

/** 'Aula 2' before 'Aula 10'; case and accents do not distinguish. */
export function naturalCompare(a: string, b: string): number {
  return collator.compare(a, b);
}
