import type { BrowserContext, Page } from 'playwright-core';
import type { CorpusPreset } from './generate';
import type { SeedResult } from './page';

export const CORPUS_PAGE: string;
export function corpusBundle(): Promise<string>;
export function routeCorpusPage(context: BrowserContext, origin: string): Promise<void>;
export function openCorpusPage(context: BrowserContext, origin: string): Promise<Page>;
export function seedCorpus(context: BrowserContext, origin: string, preset?: CorpusPreset, seed?: number): Promise<SeedResult>;
