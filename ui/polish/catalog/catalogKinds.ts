// The five ways providers list their models: where to ask, with which credential
// header and fixed query, where the page's entries are and how the next page is named.
import { normaliseBaseUrl, presetForBaseUrl } from '../../store';
import { cleanCatalogText } from './catalogText';

export type CatalogKind = 'anthropic' | 'google' | 'cohere' | 'alibaba' | 'standard';

const KINDS_OF_THEIR_OWN: readonly CatalogKind[] = ['anthropic', 'google', 'cohere', 'alibaba'];

/** The preset in use decides the kind; other presets and custom addresses are `standard`. */
export function catalogKindFor(baseUrl: string): CatalogKind {
  const key = presetForBaseUrl(baseUrl)?.key;
  return KINDS_OF_THEIR_OWN.find((kind) => kind === key) ?? 'standard';
}

export interface CatalogRequest {
  url: URL;
  headers: Record<string, string>;
}

function basePathPlus(base: URL, suffix: string): string {
  return `${base.pathname.replace(/\/+$/, '')}${suffix}`;
}

/** The first page's request: URL on the base URL's origin, headers and fixed query. */
export function catalogRequest(kind: CatalogKind, baseUrl: string, apiKey: string): CatalogRequest {
  const base = new URL(normaliseBaseUrl(baseUrl));
  const at = (path: string, query: Record<string, string>) => {
    const url = new URL(path, base.origin);
    for (const [name, value] of Object.entries(query)) url.searchParams.set(name, value);
    return url;
  };
  const accept = { Accept: 'application/json' };
  const bearer = { ...accept, Authorization: `Bearer ${apiKey}` };
  switch (kind) {
    case 'anthropic':
      return {
        url: at(basePathPlus(base, '/models'), { limit: '1000' }),
        headers: {
          ...accept,
          'x-api-key': apiKey,
          'anthropic-version': '2023-06-01',
          'anthropic-dangerous-direct-browser-access': 'true',
        },
      };
    case 'google':
      return { url: at('/v1beta/models', { pageSize: '1000' }), headers: { ...accept, 'x-goog-api-key': apiKey } };
    case 'cohere':
      return { url: at('/v1/models', { endpoint: 'chat' }), headers: bearer };
    case 'alibaba':
      return { url: at('/api/v1/models', { page_size: '100', capabilities: 'TG', page_no: '1' }), headers: bearer };
    case 'standard':
      return { url: at(basePathPlus(base, '/models'), {}), headers: bearer };
  }
}

type Body = Record<string, unknown>;

function output(body: Body): Body {
  const value = body.output;
  return typeof value === 'object' && value !== null ? (value as Body) : {};
}

/** The page's entries, or whatever stands in their place. */
export function pageEntries(kind: CatalogKind, body: Body): unknown {
  if (kind === 'alibaba') return output(body).models;
  if (kind === 'anthropic' || kind === 'standard') return body.data;
  return body.models;
}

/** The query member that carries the next page's token. */
export const PAGE_QUERY: Record<CatalogKind, string> = {
  anthropic: 'after_id',
  standard: 'after_id',
  google: 'pageToken',
  cohere: 'page_token',
  alibaba: 'page_no',
};

export type NextPage = { token: string } | { done: true } | { error: string };

export const INVALID_PAGING = '模型目录分页信息无效';
export const UNSUPPORTED_PAGING = '当前模型目录分页格式不受支持，未缓存不完整结果';

/** Where the list goes on after this page; `total` counts the entries of every page so far. */
export function nextPage(kind: CatalogKind, body: Body, page: number, total: number): NextPage {
  switch (kind) {
    case 'google':
    case 'cohere': {
      const token = cleanCatalogText(kind === 'google' ? body.nextPageToken : body.next_page_token);
      return token === undefined ? { done: true } : { token };
    }
    case 'alibaba': {
      const declared = output(body).total;
      if (!Number.isSafeInteger(declared) || (declared as number) < total) return { error: INVALID_PAGING };
      return total < (declared as number) ? { token: String(page + 1) } : { done: true };
    }
    case 'anthropic':
    case 'standard': {
      if (body.has_more === true) {
        const token = cleanCatalogText(body.last_id);
        return token === undefined ? { error: INVALID_PAGING } : { token };
      }
      if (body.next || body.next_page_token) return { error: UNSUPPORTED_PAGING };
      return { done: true };
    }
  }
}
