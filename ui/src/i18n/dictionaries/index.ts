import { ca } from './ca';
import { en } from './en';
import { es } from './es';

export const dictionaries = { es, ca, en } as const;
export type Language = 'es' | 'ca' | 'en';
export type { TextKey } from './en';
