import { describe, expect, it } from 'vitest';
import { catalogStatusLine, formatFetchTime, modelOptionLabel } from './catalogStatus';
import { credentialHash } from './credentialHash';

const at = new Date(2026, 2, 5, 9, 7).getTime();
const time = formatFetchTime(at);

describe('catalogStatusLine', () => {
  it('writes the time as two-digit month, day, hour and minute', () => {
    expect(time).toMatch(/^03\/05 09:07$/);
  });

  it.each([
    ['fresh', at, undefined, `目录已更新 · ${time}`],
    ['fresh', at, '本机缓存未保存，下次进入会重新获取', `目录已更新 · ${time}。本机缓存未保存，下次进入会重新获取`],
    ['loading', at, undefined, `正在获取最新模型… 上次成功获取：${time}`],
    ['loading', undefined, undefined, '正在获取最新模型… 预设列表 · 尚未联网更新'],
    ['no-key', undefined, undefined, '填写当前服务商的 API Key 后自动获取。预设列表 · 尚未联网更新'],
    ['editing', at, undefined, `完成地址或 Key 输入后将自动刷新。上次成功获取：${time}`],
    ['failed', at, '模型目录请求过于频繁，请稍后重试', `刷新未成功，显示上次列表（${time}）。模型目录请求过于频繁，请稍后重试`],
    ['failed', undefined, '模型目录请求过于频繁，请稍后重试', '刷新未成功，使用预设列表或手动输入。模型目录请求过于频繁，请稍后重试'],
  ] as const)('%s, fetched %s, message %s', (status, fetchedAt, message, line) => {
    expect(catalogStatusLine(status, fetchedAt, message)).toBe(line);
  });
});

describe('modelOptionLabel', () => {
  it.each([
    [{ id: 'gpt-4o' }, 'gpt-4o'],
    [{ id: 'gpt-4o', name: 'gpt-4o' }, 'gpt-4o'],
    [{ id: 'qwen-plus', name: '通义千问-Plus', contextWindow: 131072 }, 'qwen-plus — 通义千问-Plus · 上下文 131,072'],
    [{ id: 'g', inputTokenLimit: 1048576 }, 'g · 输入上限 1,048,576'],
    [{ id: 'g', contextWindow: 8192, inputTokenLimit: 4096 }, 'g · 上下文 8,192'],
  ])('%j → %s', (model, label) => {
    expect(modelOptionLabel(model)).toBe(label);
  });
});

it('hashes the key as 64 lower-case hexadecimal digits of its SHA-256', async () => {
  expect(await credentialHash('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
});
