import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { startWorkbench, until } from './support/workbench';

const scratch = mkdtempSync(join(tmpdir(), 'lumaro-backup-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

const titles = (page: Page) => page.locator('.conversation-title').allTextContents();
const toast = (page: Page, text: string) => page.locator('.toast', { hasText: text });

async function openBackupSection(page: Page) {
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('navigation', { name: '设置分区' }).getByRole('button', { name: '数据备份' }).click();
}

/** Exports in the given format; answers the suggested name and the saved file. */
async function exportAs(page: Page, format: 'JSON' | 'Markdown'): Promise<{ name: string; path: string }> {
  await page.getByRole('button', { name: '导出', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: '选择导出格式' });
  const download = page.waitForEvent('download');
  await dialog.getByRole('button', { name: format, exact: true }).click();
  const file = await download;
  const path = join(scratch, `${Date.now()}-${file.suggestedFilename()}`);
  await file.saveAs(path);
  await dialog.waitFor({ state: 'detached' });
  return { name: file.suggestedFilename(), path };
}

async function importFile(page: Page, path: string) {
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', { name: '导入', exact: true }).click();
  await (await chooser).setFiles(path);
}

async function closeSettings(page: Page) {
  await page.keyboard.press('Escape');
  await page.getByRole('dialog', { name: '设置' }).waitFor({ state: 'detached' });
}

const utcDay = () => new Date().toISOString().slice(0, 10);

describe('export and import in the browser', () => {
  const browser = useBrowser();

  it('exports the corpus as JSON and imports it back over a later change, twice', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await openBackupSection(page);
    const { name, path } = await exportAs(page, 'JSON');
    const day = utcDay();
    expect(name).toBe(`vesko-corpus-${day}.json`);
    const data = JSON.parse(readFileSync(path, 'utf8'));
    expect(data.schema).toBe('vesko-corpus');
    expect(data.conversations.map((c: { title: string }) => c.title)).toEqual(['新对话']);
    expect(data.settings.aiApiKey).toBe('');
    const count = ['conversations', 'messages', 'parkedItems', 'fixedVersions', 'favorites'].reduce(
      (sum, key) => sum + data[key].length,
      0,
    );
    await closeSettings(page);

    await page.locator('.conversation-title', { hasText: '新对话' }).dblclick();
    await page.locator('.conversation-rename').fill('改过的标题');
    await page.locator('.conversation-rename').press('Enter');
    await until(() => titles(page), ['改过的标题']);

    await openBackupSection(page);
    await importFile(page, path);
    await toast(page, `导入成功，合并 ${count} 条记录`).waitFor({ timeout: 20_000 });
    await until(() => titles(page), ['新对话']);

    await toast(page, '导入成功').waitFor({ state: 'detached', timeout: 20_000 });
    await importFile(page, path);
    await toast(page, `导入成功，合并 ${count} 条记录`).waitFor({ timeout: 20_000 });
    expect(await titles(page)).toEqual(['新对话']);
  });

  it('exports the conversations as Markdown and refuses a file that is not an export', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await openBackupSection(page);
    const { name, path } = await exportAs(page, 'Markdown');
    expect(name).toBe(`vesko-corpus-${utcDay()}.md`);
    expect(readFileSync(path, 'utf8')).toBe('## 新对话');

    await importFile(page, path);
    await toast(page, '文件不是有效的 JSON').waitFor({ timeout: 20_000 });
    expect(await titles(page)).toEqual(['新对话']);
  });

  it('imports a large file while the window keeps drawing and says it is working', async () => {
    const conversations = 500;
    const perConversation = 100;
    const body = '这是一条很长的消息。'.repeat(50);
    const file = {
      schema: 'vesko-corpus',
      version: 1,
      exportedAt: Date.now(),
      conversations: Array.from({ length: conversations }, (_, i) => ({ id: `c${i}`, title: `大量 ${i}`, order: (i + 1) * 1000 })),
      messages: Array.from({ length: conversations * perConversation }, (_, i) => ({
        id: `m${i}`,
        conversationId: `c${i % conversations}`,
        content: `${i} ${body}`,
        order: i,
      })),
      parkedItems: [],
      fixedVersions: [],
      settings: null,
    };
    const path = join(scratch, 'large.json');
    writeFileSync(path, JSON.stringify(file));
    expect(readFileSync(path).length).toBeGreaterThan(50 * 1024 * 1024);

    const page = await browser.open();
    await startWorkbench(page);
    await openBackupSection(page);
    const worker = page.waitForEvent('worker');
    await importFile(page, path);
    // The file is read, checked and stored off the page's thread.
    await worker;
    const busy = page.getByRole('button', { name: '导入中…' });
    await busy.waitFor();
    // A frame drawn while the import runs: the page is not held up by it.
    const drawnWhileBusy = await page.evaluate(
      () =>
        new Promise<boolean>((resolve) =>
          requestAnimationFrame(() => resolve(document.body.textContent?.includes('导入中…') ?? false)),
        ),
    );
    expect(drawnWhileBusy).toBe(true);
    await toast(page, `导入成功，合并 ${conversations * (perConversation + 1)} 条记录`).waitFor({ timeout: 240_000 });
    expect(await busy.count()).toBe(0);
  }, 300_000);
});
