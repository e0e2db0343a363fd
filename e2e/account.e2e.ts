// Signing in and out in Chromium against the real account service: the code is
// read from the service's code file, and each account gets its own corpus.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ACCOUNT_SERVICE_ORIGIN } from '../build-config.mts';
import { startAccountService, type AccountService } from './support/accountService';
import { useBrowser } from './support/browser';
import { BASE_URL } from './support/config';
import { editor, startWorkbench, until } from './support/workbench';

const browser = useBrowser();
let service: AccountService;
let phoneSerial = 0;
const newPhone = () => `1370000${String(++phoneSerial).padStart(4, '0')}`;

beforeAll(async () => {
  service = await startAccountService({ corsOrigins: [BASE_URL] });
}, 60_000);
afterAll(() => service?.stop());

/**
 * Opens the app with its account requests (built for the default service origin)
 * carried to the service this suite started.
 */
async function openApp(): Promise<Page> {
  const page = await browser.open('/');
  await browser.context().route(`${ACCOUNT_SERVICE_ORIGIN}/**`, (route) =>
    route.continue({ url: route.request().url().replace(ACCOUNT_SERVICE_ORIGIN, service.origin) }),
  );
  await page.reload();
  return page;
}

const footer = (page: Page) => page.locator('.account-footer');
const dialog = (page: Page, title: string) => page.getByRole('dialog', { name: title });

async function requestCode(page: Page, phone: string) {
  await footer(page).getByRole('button', { name: '登录' }).click();
  const login = dialog(page, '登录');
  await login.getByRole('textbox', { name: '手机号' }).fill(phone);
  await login.getByRole('button', { name: '获取验证码' }).click();
  await login.getByText('验证码已发送').waitFor();
}

describe('account', () => {
  it('signs in with an SMS code, renames the user and signs out back to the signed-out corpus', async () => {
    const page = await openApp();
    await startWorkbench(page);
    await page.keyboard.type('写给匿名语料库');
    const phone = newPhone();

    await requestCode(page, phone);
    const login = dialog(page, '登录');
    const send = login.getByRole('button', { name: /秒后重发/ });
    expect(await send.textContent()).toBe('60 秒后重发');
    expect(await send.isDisabled()).toBe(true);
    await login.getByRole('textbox', { name: '验证码' }).fill(await service.nextCode(phone));
    await login.getByRole('button', { name: '登录', exact: true }).click();

    // A new account starts with an empty corpus of its own.
    await page.getByRole('button', { name: '新建对话' }).click();
    const profileButton = footer(page).getByRole('button', { name: '打开用户资料' });
    await until(() => profileButton.textContent(), `${phone[0]}${phone}`, 15_000);

    const name = '语料库管理员测试用户名称长度刚好三十二个汉字的情况检查是否通过了';
    expect([...name]).toHaveLength(32);
    await profileButton.click();
    const profile = dialog(page, '用户资料');
    await profile.getByRole('textbox', { name: '用户名' }).fill(name);
    await profile.getByRole('button', { name: '保存' }).click();
    await profile.waitFor({ state: 'detached' });
    await until(() => profileButton.textContent(), `${name[0]}${name}`);

    await profileButton.click();
    await dialog(page, '用户资料').getByRole('button', { name: '退出当前登录' }).click();
    await page.getByText('已登出').waitFor();
    await footer(page).getByRole('button', { name: '登录' }).waitFor();
    await until(() => editor(page).locator('.cm-line').first().textContent(), '1. 写给匿名语料库', 15_000);
  });

  it('refuses a wrong code with its message', async () => {
    const page = await openApp();
    await startWorkbench(page);
    const phone = newPhone();
    await requestCode(page, phone);
    const code = await service.nextCode(phone);
    const wrong = code === '000000' ? '111111' : '000000';
    const login = dialog(page, '登录');
    await login.getByRole('textbox', { name: '验证码' }).fill(wrong);
    await login.getByRole('button', { name: '登录', exact: true }).click();
    await until(() => login.getByRole('alert').textContent(), '验证码错误或已过期，请重新获取', 15_000);
    expect(await footer(page).getByRole('button', { name: '登录' }).count()).toBe(1);
  });
});
