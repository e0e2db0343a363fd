import type { BrowserContext, Page } from 'playwright-core';
import type { CorpusPreset } from './generate';
import type { SeedResult } from './page';

export const CORPUS_PAGE: string;
export function corpusBundle(): Promise<string>;
export function routeCorpusPage(context: BrowserContext, origin: string): Promise<void>;
export function writeCorpusPage(outDir: string): Promise<void>;
export interface CorpusPageOptions {
  /** The origin serves the page itself (written with `writeCorpusPage`). */
  served?: boolean;
}
export function openCorpusPage(context: BrowserContext, origin: string, options?: CorpusPageOptions): Promise<Page>;
export function seedCorpus(
  context: BrowserContext,
  origin: string,
  preset?: CorpusPreset,
  seed?: number,
  options?: CorpusPageOptions,
): Promise<SeedResult>;
