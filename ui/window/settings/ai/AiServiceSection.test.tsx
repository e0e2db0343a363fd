// The page "AI 服务" with the real store on a fresh database and the scripted AI
// service on 127.0.0.1 as the provider.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble } from '../../../../e2e/support/aiService';
import { deferred } from '../../../lib/testDeferred';
import { BRIDGE_GLOBAL } from '../../../platform';
import { currentDatabase } from '../../../store';
import { freshCurrentDatabase } from '../../../store/testDatabase';
import { useWorkbench } from '../../../workbench';
import { AiServiceSection } from './AiServiceSection';

let service: AiServiceDouble;
let toasts: string[];
let unsubscribe: () => void;

beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(async () => {
  service.reset();
  await freshCurrentDatabase();
  await useWorkbench.getState().init();
  toasts = [];
  unsubscribe = useWorkbench.subscribe((state, previous) => {
    for (const toast of state.toasts) if (!previous.toasts.includes(toast)) toasts.push(toast.message);
  });
});
afterEach(() => {
  cleanup();
  unsubscribe();
  delete (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
});

const settings = () => useWorkbench.getState().settings;
const stored = () => currentDatabase().settings.get('app');
const badge = () => screen.getByRole('heading').textContent;
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement & HTMLSelectElement;

function type(label: string, text: string) {
  fireEvent.change(field(label), { target: { value: text } });
}

/** Puts the page on the scripted service with a key, as a user would. */
async function useTestService(key = 'sk-good') {
  type('AI 服务 Base URL', `${service.httpOrigin}/v1/`);
  fireEvent.blur(field('AI 服务 Base URL'));
  await waitFor(() => expect(settings().aiBaseUrl).toBe(`${service.httpOrigin}/v1`));
  type('API Key', key);
  fireEvent.blur(field('API Key'));
  await waitFor(() => expect(settings().aiApiKey).toBe(key));
}

describe('choosing the provider and address', () => {
  it('switching to a preset empties the key, takes its first model and drops the verification', async () => {
    await useWorkbench.getState().updateSettings({ aiApiKey: 'sk-deepseek' });
    render(<AiServiceSection />);
    expect(field('AI 服务商').value).toBe('deepseek');
    expect(field('API Key').value).toBe('sk-deepseek');

    fireEvent.change(field('AI 服务商'), { target: { value: 'openai' } });
    await waitFor(() => expect(field('API Key').value).toBe(''));
    expect(field('AI 模型').value).toBe('gpt-4o');
    expect(field('AI 服务 Base URL').value).toBe('https://api.openai.com/v1');
    expect(await stored()).toMatchObject({ aiApiKey: '', aiModel: 'gpt-4o', aiKeyBaseUrl: 'https://api.openai.com/v1', aiKeyVerified: false });
    expect(badge()).toContain('未验证');
  });

  it('empties the key copy while a new address is typed and clears the stored key on commit', async () => {
    await useWorkbench.getState().updateSettings({ aiApiKey: 'sk-deepseek' });
    render(<AiServiceSection />);
    type('AI 服务 Base URL', 'https://api.deepseek.com/v1/');
    expect(field('API Key').value).toBe('sk-deepseek');
    type('AI 服务 Base URL', 'https://models.example.com/v1');
    expect(field('API Key').value).toBe('');
    fireEvent.keyDown(field('AI 服务 Base URL'), { key: 'Enter' });
    await waitFor(() => expect(settings().aiApiKey).toBe(''));
    expect(field('AI 服务商').value).toBe('custom');
  });

  // Enter and then leaving the field (a click into the key) commit the address twice.
  it.each([
    { commits: 'Enter', leave: false },
    { commits: 'Enter, then leaving the field', leave: true },
  ])('keeps a key typed while the new address is still being saved ($commits)', async ({ leave }) => {
    await useWorkbench.getState().updateSettings({ aiApiKey: 'sk-deepseek' });
    render(<AiServiceSection />);
    type('AI 服务 Base URL', 'https://models.example.com/v1');
    fireEvent.keyDown(field('AI 服务 Base URL'), { key: 'Enter' });
    if (leave) fireEvent.blur(field('AI 服务 Base URL'));
    type('API Key', 'sk-typed-at-once');
    await waitFor(() => expect(settings().aiBaseUrl).toBe('https://models.example.com/v1'));
    await waitFor(() => expect(settings().aiApiKey).toBe(''));
    // The provider picker is disabled until every address save has ended.
    await waitFor(() => expect(field('AI 服务商').disabled).toBe(false));
    expect(field('API Key').value).toBe('sk-typed-at-once');
    fireEvent.blur(field('API Key'));
    await waitFor(() => expect(settings().aiApiKey).toBe('sk-typed-at-once'));
  });

  it('picking 自定义 stores nothing; an address that is no URL is stored trimmed without trailing slashes', async () => {
    render(<AiServiceSection />);
    fireEvent.change(field('AI 服务商'), { target: { value: 'custom' } });
    expect(field('AI 服务商').value).toBe('custom');
    expect((await stored())?.updatedAt).toBeUndefined();
    type('AI 服务 Base URL', '  my-gateway/v1// ');
    fireEvent.blur(field('AI 服务 Base URL'));
    await waitFor(() => expect(settings().aiBaseUrl).toBe('my-gateway/v1'));
    expect(field('AI 服务商').value).toBe('custom');
  });
});

describe('the model selector', () => {
  it('offers the preset models, marks a model outside the list and saves every custom edit', async () => {
    await useWorkbench.getState().updateSettings({ aiModel: 'my-model' });
    render(<AiServiceSection />);
    const options = () => Array.from(field('AI 模型').options, (o) => o.textContent);
    expect(options()).toEqual([
      'my-model（当前模型，未在当前列表中）',
      'deepseek-v4-flash',
      'deepseek-v4-pro',
      'deepseek-chat',
      'deepseek-reasoner',
      '自定义模型…',
    ]);
    fireEvent.change(field('AI 模型'), { target: { value: 'deepseek-chat' } });
    await waitFor(() => expect(settings().aiModel).toBe('deepseek-chat'));
    expect(options()[0]).toBe('deepseek-v4-flash');

    fireEvent.change(field('AI 模型'), { target: { value: field('AI 模型').options[4].value } });
    expect(field('自定义模型名').value).toBe('deepseek-chat');
    type('自定义模型名', 'deepseek-x');
    await waitFor(() => expect(settings().aiModel).toBe('deepseek-x'));
    expect((await stored())?.aiModel).toBe('deepseek-x');
  });

  it('offers "请选择或输入模型" when no model is set', async () => {
    await useWorkbench.getState().updateSettings({ aiModel: '' });
    render(<AiServiceSection />);
    expect(field('AI 模型').options[0].textContent).toBe('请选择或输入模型');
  });
});

describe('the connection test', () => {
  it('saves a key typed without Enter first, pings it and records the verification', async () => {
    render(<AiServiceSection />);
    type('AI 服务 Base URL', `${service.httpOrigin}/v1`);
    fireEvent.blur(field('AI 服务 Base URL'));
    await waitFor(() => expect(settings().aiBaseUrl).toBe(`${service.httpOrigin}/v1`));
    type('API Key', '  sk-typed  ');
    fireEvent.blur(field('API Key'));
    fireEvent.click(screen.getByRole('button', { name: '测试' }));
    expect(screen.getByRole('button', { name: '测试中…' })).toBeTruthy();

    await waitFor(() => expect(toasts).toEqual(['连接测试成功，Key 已验证']));
    expect(service.requests.map((r) => r.headers.authorization)).toEqual(['Bearer sk-typed']);
    expect(service.requests[0].body).toBe('{"model":"deepseek-v4-flash","messages":[{"role":"user","content":"ping"}],"max_tokens":1}');
    expect(badge()).toContain('已验证');
    expect((await stored())?.aiKeyVerified).toBe(true);
    await screen.findByRole('button', { name: '测试' });

    // A model change afterwards needs a new test.
    fireEvent.change(field('AI 模型'), { target: { value: 'deepseek-chat' } });
    await waitFor(() => expect(badge()).toContain('未验证'));
  });

  it.each([
    [401, '请求失败（HTTP 401）：API Key 无效或已过期'],
    [502, '请求失败（HTTP 502）：AI 服务暂时不可用，请稍后重试'],
  ])('shows the message of an HTTP %i and leaves the key unverified', async (status, message) => {
    render(<AiServiceSection />);
    await useTestService('sk-bad');
    service.on('POST', '/v1/chat/completions', { status, json: { error: 'bad key' } });
    fireEvent.click(screen.getByRole('button', { name: '测试' }));
    await waitFor(() => expect(toasts).toEqual([message]));
    expect(badge()).toContain('未验证');
    expect((await stored())?.aiKeyVerified).toBe(false);
  });

  it('abandons a running test when the provider is switched: nothing recorded, nothing shown', async () => {
    render(<AiServiceSection />);
    await useTestService();
    const held = deferred();
    service.on('POST', '/v1/chat/completions', { ...service.chatReply('late'), until: held.promise });
    fireEvent.click(screen.getByRole('button', { name: '测试' }));
    await waitFor(() => expect(service.requests).toHaveLength(1));

    fireEvent.change(field('AI 服务商'), { target: { value: 'openai' } });
    await waitFor(() => expect(screen.getByRole('button', { name: '测试' })).toBeTruthy());
    held.resolve();
    expect(settings()).toMatchObject({ aiBaseUrl: 'https://api.openai.com/v1', aiKeyVerified: false });
    expect(toasts).toEqual([]);
  });

  it('runs one test at a time', async () => {
    render(<AiServiceSection />);
    await useTestService();
    const held = deferred();
    service.on('POST', '/v1/chat/completions', { ...service.chatReply('late'), until: held.promise });
    const button = screen.getByRole('button', { name: '测试' });
    fireEvent.click(button);
    fireEvent.click(button);
    await waitFor(() => expect(service.requests).toHaveLength(1));
    held.resolve();
    await waitFor(() => expect(toasts).toEqual(['连接测试成功，Key 已验证']));
    expect(service.requests).toHaveLength(1);
  });

  it('is disabled while the key input is blank', () => {
    render(<AiServiceSection />);
    expect((screen.getByRole('button', { name: '测试' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('saving on the desktop', () => {
  it('shows the save failure when the vault refuses the key, keeping what was typed', async () => {
    (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL] = {
      invoke: async (name: string) => {
        if (name === 'ai_api_key_write') throw new Error('ai_key_storage_unavailable');
        return null;
      },
    };
    render(<AiServiceSection />);
    type('API Key', 'sk-new');
    await act(async () => {
      fireEvent.blur(field('API Key'));
    });
    await waitFor(() => expect(toasts).toEqual(['AI 配置保存失败，请重试']));
    expect(field('API Key').value).toBe('sk-new');
    expect(settings().aiApiKey).toBe('');
  });
});
