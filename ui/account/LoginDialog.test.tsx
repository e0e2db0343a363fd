// The login dialog's field rules, which need no service: what the fields keep
// and when the two buttons may be pressed.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { LoginDialog } from './LoginDialog';

afterEach(cleanup);

const phoneField = () => screen.getByRole('textbox', { name: '手机号' }) as HTMLInputElement;
const codeField = () => screen.getByRole('textbox', { name: '验证码' }) as HTMLInputElement;
const sendButton = () => screen.getByRole('button', { name: '获取验证码' }) as HTMLButtonElement;
const submitButton = () => screen.getByRole('button', { name: '登录' }) as HTMLButtonElement;

describe('login dialog fields', () => {
  it.each([
    ['letters are dropped', '138abc0013-8000', '13800138000', true],
    ['a +86 prefix keeps 86 as the first digits', '+86 138 0013 8000', '86138001380', false],
    ['ten digits do not match', '1380013800', '1380013800', false],
    ['second digit 2 does not match', '12800138000', '12800138000', false],
  ])('%s', (_name, typed, kept, sendable) => {
    render(<LoginDialog onClose={() => undefined} />);
    fireEvent.change(phoneField(), { target: { value: typed } });
    expect(phoneField().value).toBe(kept);
    expect(sendButton().disabled).toBe(!sendable);
  });

  it('enables signing in only with a valid phone and six digits, and clears the code when the phone changes', () => {
    render(<LoginDialog onClose={() => undefined} />);
    fireEvent.change(phoneField(), { target: { value: '13800138000' } });
    fireEvent.change(codeField(), { target: { value: '12a345' } });
    expect([codeField().value, submitButton().disabled]).toEqual(['12345', true]);
    fireEvent.change(codeField(), { target: { value: '1234567' } });
    expect([codeField().value, submitButton().disabled]).toEqual(['123456', false]);
    fireEvent.change(phoneField(), { target: { value: '1380013800' } });
    expect([codeField().value, submitButton().disabled]).toEqual(['', true]);
  });
});
