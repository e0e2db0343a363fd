// The settings page "AI 服务" in Chromium against the scripted AI service.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble, type RecordedRequest } from './support/aiService';
import { useBrowser } from './support/browser';
import { deferred } from '../ui/lib/testDeferred';
import { startWorkbench, storedSettings, until } from './support/workbench';

let service: AiServiceDouble;
beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => service.reset());

const field = (page: Page, label: string) => page.getByLabel(label, { exact: true });
const stored = (page: Page, key: string) => () => storedSettings(page).then((s) => s[key]);
const badge = (page: Page) => page.locator('.ai-badge').textContent();
const toastTexts = (page: Page) => page.locator('.toast').allTextContents();

async function openAiPage(page: Page) {
  await startWorkbench(page);
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('navigation', { name: '设置分区' }).getByRole('button', { name: 'AI 服务' }).click();
  await field(page, 'AI 服务商').waitFor();
}

async function enterAddressAndKey(page: Page, address: string, key: string) {
  await field(page, 'AI 服务 Base URL').fill(address);
  await field(page, 'AI 服务 Base URL').press('Enter');
  await until(stored(page, 'aiBaseUrl'), address.replace(/\/+$/, ''), 15_000);
  await field(page, 'API Key').fill(key);
}

/** Pages of an OpenAI-style list, chosen by the `after_id` query. */
function pagedModels(pages: { id: string; context_window?: number }[][]) {
  return (request: RecordedRequest) => {
    const index = request.query.after_id ? Number(request.query.after_id.slice(1)) : 0;
    const more = index < pages.length - 1;
    return { json: { object: 'list', data: pages[index], has_more: more, ...(more ? { last_id: `p${index + 1}` } : {}) } };
  };
}

describe('the AI service page', () => {
  const browser = useBrowser(['--ignore-certificate-errors']);

  it('switching to a preset empties the key, takes its first model and shows 未验证', async () => {
    const page = await browser.open();
    await openAiPage(page);
    await field(page, 'API Key').fill('sk-for-deepseek');
    await field(page, 'API Key').press('Enter');
    await until(stored(page, 'aiApiKey'), 'sk-for-deepseek', 15_000);

    await field(page, 'AI 服务商').selectOption('openai');
    await until(stored(page, 'aiModel'), 'gpt-4o', 15_000);
    expect(await storedSettings(page)).toMatchObject({
      aiBaseUrl: 'https://api.openai.com/v1',
      aiApiKey: '',
      aiKeyBaseUrl: 'https://api.openai.com/v1',
      aiKeyVerified: false,
    });
    await until(() => field(page, 'API Key').inputValue(), '');
    expect(await field(page, 'AI 模型').inputValue()).toBe('gpt-4o');
    expect(await badge(page)).toBe('未验证');
  });

  it('tests a key, fills the model list from the service page by page, and records the verification', async () => {
    service.on(
      'GET',
      '/v1/models',
      pagedModels([
        [{ id: 'double-large', context_window: 128000 }, { id: 'text-embedding-3-small' }],
        [{ id: 'double-small' }],
      ]),
    );
    const page = await browser.open();
    await openAiPage(page);
    await enterAddressAndKey(page, `${service.httpsOrigin}/v1/`, 'sk-good');
    // Leaving the key for the button saves it; the test waits for that save.
    await page.getByRole('button', { name: '测试', exact: true }).click();

    await until(() => toastTexts(page), ['连接测试成功，Key 已验证'], 30_000);
    await until(() => badge(page), '已验证');
    expect(await storedSettings(page)).toMatchObject({ aiApiKey: 'sk-good', aiKeyVerified: true });
    const ping = service.requests.find((r) => r.method === 'POST')!;
    expect(ping.path).toBe('/v1/chat/completions');
    expect(ping.headers.authorization).toBe('Bearer sk-good');
    expect(ping.body).toBe('{"model":"deepseek-v4-flash","messages":[{"role":"user","content":"ping"}],"max_tokens":1}');

    const options = () => page.locator('select[aria-label="AI 模型"] option').allTextContents();
    await until(
      options,
      ['deepseek-v4-flash（当前模型，未在当前列表中）', 'double-large · 上下文 128,000', 'double-small', '自定义模型…'],
      30_000,
    );
    expect(await page.getByRole('status').filter({ hasText: '目录已更新' }).count()).toBe(1);
    const listings = service.requests.filter((r) => r.path === '/v1/models');
    expect(listings.map((r) => r.query.after_id)).toContain('p1');
    expect(listings[0].headers.cookie).toBeUndefined();
    expect(listings[0].headers.referer).toBeUndefined();
    await until(() => storedSettings(page).then((s) => (s.aiModelCatalog as { models: unknown[] } | undefined)?.models.length), 2, 15_000);

    // Picking a model from the list needs a new test.
    await field(page, 'AI 模型').selectOption('double-small');
    await until(() => badge(page), '未验证');
  });

  it('shows the 401 text and keeps the key unverified', async () => {
    service.on('POST', '/v1/chat/completions', { status: 401, json: { error: { message: 'invalid key' } } });
    const page = await browser.open();
    await openAiPage(page);
    await enterAddressAndKey(page, `${service.httpsOrigin}/v1`, 'sk-bad');
    await page.getByRole('button', { name: '测试', exact: true }).click();
    await until(() => toastTexts(page), ['请求失败（HTTP 401）：API Key 无效或已过期'], 30_000);
    expect(await badge(page)).toBe('未验证');
    expect(await storedSettings(page)).toMatchObject({ aiApiKey: 'sk-bad', aiKeyVerified: false });
  });

  it('records nothing for a test that is running when the provider is switched', async () => {
    const held = deferred();
    service.on('POST', '/v1/chat/completions', { ...service.chatReply('late'), until: held.promise });
    const page = await browser.open();
    await openAiPage(page);
    await enterAddressAndKey(page, `${service.httpsOrigin}/v1`, 'sk-slow');
    await page.getByRole('button', { name: '测试', exact: true }).click();
    await page.getByRole('button', { name: '测试中…' }).waitFor();
    await until(() => Promise.resolve(service.requests.some((r) => r.method === 'POST')), true, 30_000);

    await field(page, 'AI 服务商').selectOption('openai');
    await until(stored(page, 'aiBaseUrl'), 'https://api.openai.com/v1', 15_000);
    held.resolve();
    await page.getByRole('button', { name: '测试', exact: true }).waitFor();
    expect(await storedSettings(page)).toMatchObject({ aiKeyVerified: false, aiApiKey: '' });
    expect(await toastTexts(page)).toEqual([]);
    expect(await badge(page)).toBe('未验证');
  });
});
