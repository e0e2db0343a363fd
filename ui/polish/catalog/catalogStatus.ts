// What the settings page shows about the model catalogue: the status line under
// the model selector and the label of each listed model.
import type { AiModelEntry } from '../../store';

export type CatalogStatus = 'fresh' | 'loading' | 'no-key' | 'editing' | 'failed';

export function formatFetchTime(fetchedAt: number): string {
  return new Date(fetchedAt).toLocaleString('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' });
}

export function catalogStatusLine(status: CatalogStatus, fetchedAt: number | undefined, message: string | undefined): string {
  const time = fetchedAt === undefined ? '' : formatFetchTime(fetchedAt);
  const last = fetchedAt === undefined ? '预设列表 · 尚未联网更新' : `上次成功获取：${time}`;
  switch (status) {
    case 'fresh':
      return `目录已更新 · ${time}${message ? `。${message}` : ''}`;
    case 'loading':
      return `正在获取最新模型… ${last}`;
    case 'no-key':
      return `填写当前服务商的 API Key 后自动获取。${last}`;
    case 'editing':
      return `完成地址或 Key 输入后将自动刷新。${last}`;
    case 'failed':
      return `刷新未成功，${fetchedAt === undefined ? '使用预设列表或手动输入' : `显示上次列表（${time}）`}。${message ?? ''}`;
  }
}

/** "id — name · 上下文 128,000", each part only when known. */
export function modelOptionLabel(model: AiModelEntry): string {
  let label = model.id;
  if (model.name && model.name !== model.id) label += ` — ${model.name}`;
  if (model.contextWindow !== undefined) label += ` · 上下文 ${model.contextWindow.toLocaleString('zh-CN')}`;
  else if (model.inputTokenLimit !== undefined) label += ` · 输入上限 ${model.inputTokenLimit.toLocaleString('zh-CN')}`;
  return label;
}
