import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp } from './support/app';
import { desktop } from './support/environment';
import { Session, waitFor } from './support/webdriver';

const button = (label: string, within = '') => `${within}//button[normalize-space()='${label}']`;
const settingsDialog = "//*[@role='dialog'][.//*[normalize-space()='设置']]";
const formatDialog = "//*[@role='dialog'][.//*[normalize-space()='选择导出格式']]";

/** The file's text once it holds what `complete` accepts (the shell may still be writing it). */
async function savedFile(path: string, complete: (text: string) => boolean): Promise<string> {
  return waitFor(async () => {
    if (!existsSync(path)) return '';
    const text = readFileSync(path, 'utf8');
    return complete(text) ? text : '';
  }, 20_000);
}

const parses = (text: string) => {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
};

describe('export and import in the desktop app', () => {
  let app: Session;
  const pageText = () => app.execute<string>('return document.body.innerText');

  beforeAll(async () => {
    rmSync(desktop.dataDir, { recursive: true, force: true });
    app = await startApp();
    await waitFor(() => app.find('.welcome'));
    await (await app.find(button('新建对话'), 'xpath')).click();
    await waitFor(() => app.find('.cm-content'));
    await (await app.find("//button[@aria-label='设置']", 'xpath')).click();
    await (await waitFor(() => app.find(button('数据备份', settingsDialog), 'xpath'))).click();
    await waitFor(() => app.find(button('导出', settingsDialog), 'xpath'));
  });
  afterAll(async () => {
    await app?.stop();
  });

  it('imports a JSON export chosen in the section', async () => {
    const file = JSON.stringify({
      schema: 'vesko-corpus',
      version: 1,
      exportedAt: Date.now(),
      conversations: [{ id: 'imported', title: '导入的对话', order: 9000 }],
      messages: [{ id: 'im', conversationId: 'imported', content: '导入的消息', order: 1000 }],
      parkedItems: [],
      fixedVersions: [],
      favorites: [],
      settings: null,
    });
    // WebDriver cannot reach the native chooser: the chosen file is handed to the page's input.
    await app.execute(
      `const input = document.querySelector('input[type="file"]');
       const chosen = new DataTransfer();
       chosen.items.add(new File([arguments[0]], 'corpus.json', { type: 'application/json' }));
       input.files = chosen.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      [file],
    );
    await waitFor(async () => (await pageText()).includes('导入成功，合并 2 条记录'), 30_000);
    expect(await pageText()).toContain('导入的对话');
  });

  it('saves the JSON and the Markdown export under their names', async () => {
    const day = new Date().toISOString().slice(0, 10);
    const jsonPath = join(desktop.downloadDir, `vesko-corpus-${day}.json`);
    const markdownPath = join(desktop.downloadDir, `vesko-corpus-${day}.md`);
    rmSync(jsonPath, { force: true });
    rmSync(markdownPath, { force: true });

    await (await app.find(button('导出', settingsDialog), 'xpath')).click();
    await (await waitFor(() => app.find(button('JSON', formatDialog), 'xpath'))).click();
    const data = JSON.parse(await savedFile(jsonPath, parses));
    expect(data.schema).toBe('vesko-corpus');
    expect(data.conversations.map((c: { title: string }) => c.title).sort()).toEqual(['导入的对话', '新对话']);
    expect(data.settings.aiApiKey).toBe('');

    await (await waitFor(() => app.find(button('导出', settingsDialog), 'xpath'))).click();
    await (await waitFor(() => app.find(button('Markdown', formatDialog), 'xpath'))).click();
    const markdown = await savedFile(markdownPath, (text) => text.includes('## 导入的对话'));
    expect(markdown).toBe('## 新对话\n\n## 导入的对话\n\n导入的消息');
  });
});
