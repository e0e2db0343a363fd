// AI polishing in Chromium against the scripted AI service: stages, the result
// editor, the two-step send, parking, minimising, a failed reply and the frame.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { deferred } from '../ui/lib/testDeferred';
import { BUILTIN_FIXED_VERSIONS } from '../ui/store/builtins';
import { defaultSettings } from '../ui/store/settings';
import { startAiServiceDouble, type AiServiceDouble } from './support/aiService';
import { useBrowser } from './support/browser';
import { editor, editorTextWithoutMarks, messageCards, withoutMarks, patchStoredSettings, startWorkbench, until } from './support/workbench';

const POLISHED = '**需求描述：**\n请排查登录失败的原因。';
const REPLY = JSON.stringify({ type: 'document', markdown: POLISHED });
const CHAT = '/v1/chat/completions';
const fixedContent = BUILTIN_FIXED_VERSIONS.find((v) => v.id === defaultSettings().lastUsedFixedVersionId)!.content;

let service: AiServiceDouble;
beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  service.reset();
  service.on('POST', CHAT, service.chatReply(REPLY));
});

const draftEditor = (page: Page) => page.getByRole('textbox', { name: '草稿' });
const polishWindow = (page: Page) => page.getByRole('dialog', { name: 'AI 润色' });
const stageText = (page: Page) => page.getByLabel('AI 润色阶段进度').getAttribute('aria-valuetext');
const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

/** The contents of the parked items stored in the signed-out corpus database. */
const storedParked = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const read = open.result.transaction('parkedItems').objectStore('parkedItems').getAll();
          read.onsuccess = () => {
            open.result.close();
            resolve((read.result as { content: string }[]).map((item) => item.content));
          };
          read.onerror = () => reject(read.error);
        };
      }),
  );

/** A conversation whose draft is "1. 登录老是失败帮我看看", with a verified key for the scripted service. */
async function readyToPolish(page: Page) {
  await startWorkbench(page);
  const base = `${service.httpOrigin}/v1`;
  await patchStoredSettings(page, { aiBaseUrl: base, aiKeyBaseUrl: base, aiApiKey: 'sk-e2e', aiKeyVerified: true });
  await page.reload();
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('登录老是失败帮我看看');
  await page.getByRole('button', { name: 'AI优化', exact: true }).click();
  await polishWindow(page).waitFor();
}

describe('AI polishing', () => {
  const browser = useBrowser();

  it('shows the stages, lets the result be edited and sends source and result as two messages', async () => {
    const held = deferred();
    service.on('POST', CHAT, { ...service.chatReply(REPLY), until: held.promise });
    const page = await browser.open();
    await readyToPolish(page);
    await until(() => stageText(page), '请求已发出，等待 AI 返回（20%）', 15_000);
    held.resolve();

    const result = polishWindow(page).getByRole('textbox', { name: '润色结果' });
    await result.waitFor({ timeout: 15_000 });
    await until(() => editorTextWithoutMarks(result), withoutMarks(POLISHED));
    await result.click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('（补充）');
    await polishWindow(page).getByRole('button', { name: '发送', exact: true }).click();

    await until(() => polishWindow(page).count(), 0, 15_000);
    await until(() => messageCards(page).count(), 2, 15_000);
    expect(await clipboard(page)).toBe(`${POLISHED}（补充）\n\n${fixedContent}`);
    const sent = JSON.parse(service.requests[0].body) as { messages: { content: string }[] };
    expect(sent.messages[1].content).toContain('登录老是失败帮我看看');
  });

  it('runs on while minimised to the status chip and comes back with the result', async () => {
    const held = deferred();
    service.on('POST', CHAT, { ...service.chatReply(REPLY), until: held.promise });
    const page = await browser.open();
    await readyToPolish(page);
    await until(() => stageText(page), '请求已发出，等待 AI 返回（20%）', 15_000);
    await polishWindow(page).getByRole('button', { name: '最小化 AI 润色窗口' }).click();
    const chip = page.getByRole('button', { name: '恢复 AI 润色窗口' });
    await until(() => chip.innerText().then((t) => t.split('\n')[0]), 'AI润色中 20%');
    expect(await polishWindow(page).count()).toBe(0);

    held.resolve();
    await until(() => chip.innerText().then((t) => t.split('\n')[0]), 'AI润色已完成', 15_000);
    await chip.click();
    await until(() => editorTextWithoutMarks(polishWindow(page).getByRole('textbox', { name: '润色结果' })), withoutMarks(POLISHED));
  });

  it('parks the result in the source conversation', async () => {
    const page = await browser.open();
    await readyToPolish(page);
    await polishWindow(page).getByRole('button', { name: '挂起', exact: true }).click({ timeout: 15_000 });
    await until(() => polishWindow(page).count(), 0, 15_000);
    await until(() => storedParked(page), [POLISHED], 15_000);
    expect(await messageCards(page).count()).toBe(0);
  });

  it('shows a failed reply with its message and polishes again on request', async () => {
    service.on('POST', CHAT, { status: 500, json: { error: 'down' } });
    const page = await browser.open();
    await readyToPolish(page);
    const alert = polishWindow(page).getByRole('alert');
    await until(() => alert.innerText(), '请求失败（HTTP 500）：AI 服务暂时不可用，请稍后重试', 20_000);
    service.on('POST', CHAT, service.chatReply(REPLY));
    await polishWindow(page).getByRole('button', { name: '重新润色' }).click();
    await until(() => editorTextWithoutMarks(polishWindow(page).getByRole('textbox', { name: '润色结果' })), withoutMarks(POLISHED), 15_000);
  });

  it.each([
    [{ width: 1280, height: 860 }, { width: 1248, height: 828 }],
    [{ width: 1000, height: 700 }, { width: 968, height: 668 }],
  ])('keeps the frame within its limits at %j when resized by grip and keyboard', async (viewport, largest) => {
    const page = await browser.open('/', { viewport });
    await readyToPolish(page);
    const box = async () => {
      const b = (await polishWindow(page).boundingBox())!;
      return { x: Math.round(b.x), y: Math.round(b.y), width: Math.round(b.width), height: Math.round(b.height) };
    };
    const initialWidth = Math.round(Math.min(viewport.width * 0.92, 1440, viewport.width - 32));
    await until(() => box().then((b) => b.width), initialWidth);

    const grip = polishWindow(page).getByRole('button', { name: '调整窗口大小' });
    await grip.focus();
    for (let i = 0; i < 50; i += 1) await page.keyboard.press('ArrowLeft');
    for (let i = 0; i < 40; i += 1) await page.keyboard.press('ArrowUp');
    await until(() => box().then((b) => [b.width, b.height]), [640, 420]);

    // Dragging the grip far beyond the corner stops at the room the margins leave.
    const g = (await grip.boundingBox())!;
    await page.mouse.move(g.x + g.width / 2, g.y + g.height / 2);
    await page.mouse.down();
    await page.mouse.move(viewport.width + 400, viewport.height + 400, { steps: 5 });
    await page.mouse.up();
    const after = await box();
    expect(after.x + after.width).toBeLessThanOrEqual(viewport.width - 16);
    expect(after.y + after.height).toBeLessThanOrEqual(viewport.height - 16);

    await polishWindow(page).getByRole('button', { name: '最大化 AI 润色窗口' }).click();
    await until(box, { x: 16, y: 16, ...largest });
    await polishWindow(page).getByRole('button', { name: '恢复 AI 润色窗口大小' }).click();
    await until(box, after);
  });

  it('closes an unedited result at once, asks before closing an edited one and keeps the edit', async () => {
    const page = await browser.open();
    await readyToPolish(page);
    const result = polishWindow(page).getByRole('textbox', { name: '润色结果' });
    await until(() => editorTextWithoutMarks(result), withoutMarks(POLISHED), 15_000);
    await page.keyboard.press('Escape');
    await until(() => polishWindow(page).count(), 0);

    // The same draft again reopens the old result without a new request.
    await page.getByRole('button', { name: 'AI优化', exact: true }).click();
    await until(() => editorTextWithoutMarks(result), withoutMarks(POLISHED));
    expect(service.requests).toHaveLength(1);
    await result.click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('！');
    await page.keyboard.press('Escape');
    const question = page.getByRole('alertdialog', { name: '关闭润色结果？' });
    await question.waitFor();
    await question.getByRole('button', { name: '仍然关闭' }).click();
    await until(() => polishWindow(page).count(), 0);
    await page.getByRole('button', { name: 'AI优化', exact: true }).click();
    await until(() => editorTextWithoutMarks(result), withoutMarks(`${POLISHED}！`));
  });

  it('shows the window without frame, grip or maximise on a narrow viewport', async () => {
    const page = await browser.open('/', { viewport: { width: 700, height: 800 } });
    await readyToPolish(page);
    await polishWindow(page).getByRole('textbox', { name: '润色结果' }).waitFor({ timeout: 15_000 });
    expect(await polishWindow(page).getByRole('button', { name: '调整窗口大小' }).count()).toBe(0);
    expect(await polishWindow(page).getByRole('button', { name: '最大化 AI 润色窗口' }).count()).toBe(0);
    expect(await polishWindow(page).getByRole('button', { name: '最小化 AI 润色窗口' }).count()).toBe(1);
  });

  it('notes a result that belongs to another conversation and returns to it', async () => {
    const page = await browser.open();
    await readyToPolish(page);
    await polishWindow(page).getByRole('textbox', { name: '润色结果' }).waitFor({ timeout: 15_000 });
    await polishWindow(page).getByRole('button', { name: '最小化 AI 润色窗口' }).click();
    const active = page.locator('.conversation-title[aria-current="true"]');
    const sourceTitle = await active.innerText();
    await page.getByRole('button', { name: '新建', exact: true }).click();
    await until(() => draftEditor(page).innerText().then((text) => text.includes('登录老是失败')), false);

    await page.getByRole('button', { name: '恢复 AI 润色窗口' }).click();
    const note = polishWindow(page).locator('.polish-note');
    await until(() => note.locator('p').innerText(), `本次 AI 润色来自对话“${sourceTitle}”，发送或挂起只会提交到原对话。`);
    await note.getByRole('button', { name: '返回原对话' }).click();
    await until(() => note.count(), 0);
    await until(() => draftEditor(page).innerText().then((text) => text.includes('登录老是失败帮我看看')), true);
  });

  it('asks before a new polish replaces a result not yet adopted, and keeps or replaces it as chosen', async () => {
    const page = await browser.open();
    await readyToPolish(page);
    const result = polishWindow(page).getByRole('textbox', { name: '润色结果' });
    await until(() => editorTextWithoutMarks(result), withoutMarks(POLISHED), 15_000);
    await page.keyboard.press('Escape');
    await until(() => polishWindow(page).count(), 0);
    const title = await page.locator('.conversation-title[aria-current="true"]').innerText();

    // A changed draft is a new polish: the old result is not dropped without asking.
    await draftEditor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('，很急');
    const question = page.getByRole('dialog', { name: '有未采用的润色结果' });
    const askAgain = async () => {
      await page.getByRole('button', { name: 'AI优化', exact: true }).click();
      await question.waitFor();
    };
    await askAgain();
    expect(await question.locator('p').first().innerText()).toBe(
      `对话“${title}”的旧润色结果尚未采用，仍为你保留。 你现在要润色的是“${title}”的当前草稿。 选择重新润色会替换旧结果，不会删除任何会话草稿、已发送消息或挂起内容。`,
    );
    await question.getByRole('button', { name: '继续旧结果' }).click();
    await until(() => question.count(), 0);
    await until(() => editorTextWithoutMarks(result), withoutMarks(POLISHED));
    expect(service.requests).toHaveLength(1);

    await page.keyboard.press('Escape');
    await until(() => polishWindow(page).count(), 0);
    const renewed = '**需求描述：**\n请尽快排查登录失败的原因。';
    service.on('POST', CHAT, service.chatReply(JSON.stringify({ type: 'document', markdown: renewed })));
    await askAgain();
    await question.getByRole('button', { name: '放弃旧结果，润色当前草稿' }).click();
    await until(() => editorTextWithoutMarks(result), withoutMarks(renewed), 15_000);
    expect(service.requests).toHaveLength(2);
    const sent = JSON.parse(service.requests[1].body) as { messages: { content: string }[] };
    expect(sent.messages[1].content).toContain('登录老是失败帮我看看，很急');
  });
});
