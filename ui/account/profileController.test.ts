import { describe, expect, it } from 'vitest';
import { deferred } from '../lib/testDeferred';
import { createProfileController, type ProfileActions } from './profileController';

function setUp(overrides: Partial<ProfileActions> = {}) {
  const calls: string[] = [];
  const controller = createProfileController({
    updateDisplayName: async (name) => void calls.push(`save:${name}`),
    logout: async () => void calls.push('logout'),
    externallyBusy: () => false,
    signedOut: () => calls.push('toast'),
    close: () => calls.push('close'),
    ...overrides,
  });
  controller.reset('  小明 ');
  return { controller, calls };
}

describe('profile dialog state', () => {
  it('starts from the trimmed nickname and sends the validated name', async () => {
    const { controller, calls } = setUp();
    expect(controller.snapshot()).toMatchObject({ initialName: '小明', name: '小明' });
    controller.edit('  小红  ');
    await controller.save();
    expect(calls).toEqual(['save:小红', 'close']);
  });

  it('shows a rule failure at once and sends nothing', async () => {
    const { controller, calls } = setUp();
    controller.edit('名字\t');
    await controller.save();
    expect([controller.snapshot().error, calls]).toEqual(['用户名不能包含控制字符', []]);
    controller.edit('名字');
    expect(controller.snapshot().error).toBe('');
  });

  it('maps a failed save and ignores edits while busy', async () => {
    const pending = deferred();
    const { controller } = setUp({ updateDisplayName: () => pending.promise });
    const saving = controller.save();
    expect(controller.snapshot().busyAction).toBe('save');
    controller.edit('其他');
    expect(controller.snapshot().name).toBe('小明');
    pending.reject(new Error('rate_limited'));
    await saving;
    expect(controller.snapshot()).toMatchObject({ busyAction: null, error: '用户名更新过于频繁，请稍后再试' });
  });

  it('signs out with a toast, or shows why it could not', async () => {
    const ok = setUp();
    await ok.controller.logout();
    expect(ok.calls).toEqual(['logout', 'toast', 'close']);

    const refused = setUp({ logout: () => Promise.reject(new Error('退出失败，登录状态仍保留，请重试')) });
    await refused.controller.logout();
    expect(refused.controller.snapshot().error).toBe('退出失败，登录状态仍保留，请重试');
    const silent = setUp({ logout: () => Promise.reject(new Error('')) });
    await silent.controller.logout();
    expect(silent.controller.snapshot().error).toBe('退出登录失败，请稍后重试');
  });

  it('does nothing while a change started elsewhere runs', async () => {
    const { controller, calls } = setUp({ externallyBusy: () => true });
    await controller.save();
    await controller.logout();
    expect(calls).toEqual([]);
  });
});
