import { AiModelListError } from './modelListError';

/** The most a single page of a model list may weigh. */
export const MAX_CATALOG_BODY_BYTES = 2 * 1024 * 1024;

/**
 * Reads one page as a JSON object, counting bytes as they arrive so an oversized
 * reply is cut off rather than held in memory. A JSON value that is no object reads as {}.
 */
export async function readCatalogBody(response: Response): Promise<Record<string, unknown>> {
  const declared = response.headers.get('Content-Length');
  if (!response.body || (declared !== null && Number(declared) > MAX_CATALOG_BODY_BYTES)) {
    await response.body?.cancel().catch(() => undefined);
    throw new AiModelListError('模型目录响应无效或过大');
  }
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.byteLength;
      if (size > MAX_CATALOG_BODY_BYTES) {
        await reader.cancel().catch(() => undefined);
        throw new AiModelListError('模型目录响应过大');
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    const parsed: unknown = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
  } catch (reason) {
    if (reason instanceof AiModelListError) throw reason;
    throw new AiModelListError('模型目录响应无效，请稍后重试');
  }
}
