import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { desktop } from './support/environment';
import { startApp } from './support/app';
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

describe('export in the desktop app', () => {
  let session: Session | undefined;
  afterAll(async () => {
    await session?.stop();
  });

  it('saves the JSON and the Markdown export under their names', async () => {
    rmSync(desktop.dataDir, { recursive: true, force: true });
    const day = new Date().toISOString().slice(0, 10);
    const jsonPath = join(desktop.downloadDir, `vesko-corpus-${day}.json`);
    const markdownPath = join(desktop.downloadDir, `vesko-corpus-${day}.md`);
    rmSync(jsonPath, { force: true });
    rmSync(markdownPath, { force: true });

    const app = (session = await startApp());
    await waitFor(() => app.find('.welcome'));
    await (await app.find(button('新建对话'), 'xpath')).click();
    await waitFor(() => app.find('.cm-content'));

    await (await app.find("//button[@aria-label='设置']", 'xpath')).click();
    await (await waitFor(() => app.find(button('数据备份', settingsDialog), 'xpath'))).click();
    await (await waitFor(() => app.find(button('导出', settingsDialog), 'xpath'))).click();
    await (await waitFor(() => app.find(button('JSON', formatDialog), 'xpath'))).click();

    const data = JSON.parse(await savedFile(jsonPath, parses));
    expect(data.schema).toBe('vesko-corpus');
    expect(data.conversations.map((c: { title: string }) => c.title)).toEqual(['新对话']);
    expect(data.settings.aiApiKey).toBe('');

    await (await waitFor(() => app.find(button('导出', settingsDialog), 'xpath'))).click();
    await (await waitFor(() => app.find(button('Markdown', formatDialog), 'xpath'))).click();
    expect(await savedFile(markdownPath, (text) => text === '## 新对话')).toBe('## 新对话');
  });
});
