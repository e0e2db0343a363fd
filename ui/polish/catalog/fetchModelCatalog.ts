// Asks the provider which models it offers, page by page within firm limits, and
// gives only a complete list: anything cut short fails rather than being cached.
import { startTimeLimit } from '../../lib';
import { MAX_CATALOG_MODELS, type AiModelEntry } from '../../store';
import { catalogKindFor, catalogRequest, nextPage, pageEntries, PAGE_QUERY, type CatalogKind } from './catalogKinds';
import { AiModelListError } from './modelListError';
import { normaliseCatalogEntry } from './normaliseCatalogEntry';
import { readCatalogBody } from './readCatalogBody';

export const MAX_CATALOG_PAGES = 20;
export const CATALOG_REFRESH_TIMEOUT_MS = 12_000;

const NO_TEXT_MODELS = '未获取到可用于文本生成的模型，请使用预设或手动输入';
const CANCELLED = '模型列表刷新已取消';

function requireHttpsBase(baseUrl: string): void {
  let url: URL | undefined;
  try {
    url = new URL(baseUrl);
  } catch {
    url = undefined;
  }
  if (!url || url.protocol !== 'https:' || url.username || url.password || url.search || url.hash) {
    throw new AiModelListError('请填写不含账号、查询参数或片段的 HTTPS Base URL');
  }
}

function statusFailure(status: number): AiModelListError {
  if (status === 404 || status === 405 || status === 501) {
    return new AiModelListError('当前地址不提供可用的模型目录，请使用预设或手动输入');
  }
  if (status === 401 || status === 403) return new AiModelListError('无法读取模型目录，请检查 API Key 和访问权限');
  if (status === 429) return new AiModelListError('模型目录请求过于频繁，请稍后重试');
  return new AiModelListError('服务商暂时无法提供模型目录，请稍后重试');
}

/**
 * The models of the provider at `baseUrl` (normalised) that can generate text. The
 * kind follows from the preset in use; tests name it to reach a local service.
 */
export async function fetchModelCatalog(
  baseUrl: string,
  apiKey: string,
  signal?: AbortSignal,
  kind: CatalogKind = catalogKindFor(baseUrl),
): Promise<AiModelEntry[]> {
  requireHttpsBase(baseUrl);
  if (apiKey.trim() === '') throw new AiModelListError('请先填写当前服务商的 API Key');
  if (signal?.aborted) throw new AiModelListError(CANCELLED);

  const { url, headers } = catalogRequest(kind, baseUrl, apiKey);
  const limit = startTimeLimit(signal, CATALOG_REFRESH_TIMEOUT_MS);
  const stopIfOver = () => {
    if (limit.signal.aborted) throw limit.signal.reason;
  };
  const models = new Map<string, AiModelEntry>();
  const usedTokens = new Set<string>();
  let total = 0;
  try {
    for (let page = 1; page <= MAX_CATALOG_PAGES; page += 1) {
      stopIfOver();
      if (kind === 'alibaba') url.searchParams.set(PAGE_QUERY.alibaba, String(page));
      const response = await fetch(url, {
        method: 'GET',
        headers,
        credentials: 'omit',
        cache: 'no-store',
        referrerPolicy: 'no-referrer',
        redirect: 'error',
        signal: limit.signal,
      });
      if (response.status < 200 || response.status > 299) {
        await response.body?.cancel().catch(() => undefined);
        throw statusFailure(response.status);
      }
      const body = await readCatalogBody(response);
      stopIfOver();

      const entries = pageEntries(kind, body);
      if (!Array.isArray(entries) || entries.length === 0 || entries.length > MAX_CATALOG_MODELS) {
        throw new AiModelListError(NO_TEXT_MODELS);
      }
      total += entries.length;
      if (total > MAX_CATALOG_MODELS) throw new AiModelListError('模型目录过大，未缓存不完整结果');
      for (const entry of entries) {
        const model = normaliseCatalogEntry(kind, entry);
        if (model && !models.has(model.id)) models.set(model.id, model);
      }

      const next = nextPage(kind, body, page, total);
      if ('error' in next) throw new AiModelListError(next.error);
      if ('done' in next) {
        if (models.size === 0) throw new AiModelListError(NO_TEXT_MODELS);
        return [...models.values()];
      }
      if (usedTokens.has(next.token)) throw new AiModelListError('模型目录分页重复，未缓存不完整结果');
      usedTokens.add(next.token);
      url.searchParams.set(PAGE_QUERY[kind], next.token);
    }
    throw new AiModelListError('模型目录页数过多，未缓存不完整结果');
  } catch (reason) {
    if (signal?.aborted) throw new AiModelListError(CANCELLED);
    if (limit.timedOut()) throw new AiModelListError('模型目录刷新超时，请稍后重试');
    if (reason instanceof AiModelListError) throw reason;
    throw new AiModelListError('无法读取模型目录，请检查网络或服务商的跨域访问支持');
  } finally {
    limit.dispose();
  }
}
