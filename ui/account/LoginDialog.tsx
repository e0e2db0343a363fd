import { useEffect, useRef, useState } from 'react';
import { Button, INITIAL_FOCUS_ATTR, Modal } from '../kit';
import { useWorkbench } from '../workbench/workbenchStore';
import { PHONE_PATTERN, SMS_CODE_PATTERN } from './accountClient';
import { TOKEN_SAVE_FAILED, smsLoginErrorMessage } from './errorMessages';

export const RESEND_WAIT_MS = 60_000;
const COUNTDOWN_TICK_MS = 250;

const store = () => useWorkbench.getState();
const digits = (text: string, max: number) => text.replace(/\D/g, '').slice(0, max);

export function LoginDialog({ onClose }: { onClose(): void }) {
  const [phone, setPhone] = useState('');
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState<'send' | 'login' | null>(null);
  const [error, setError] = useState('');
  const [resendDeadline, setResendDeadline] = useState(0);
  const [sentTo, setSentTo] = useState('');
  const [now, setNow] = useState(() => Date.now());
  const inFlight = useRef(false);
  const onScreen = useRef(true);

  useEffect(() => {
    onScreen.current = true;
    return () => {
      onScreen.current = false;
    };
  }, []);

  const counting = resendDeadline > now;
  useEffect(() => {
    if (!counting) return;
    const timer = setInterval(() => setNow(Date.now()), COUNTDOWN_TICK_MS);
    return () => clearInterval(timer);
  }, [counting]);

  const phoneOk = PHONE_PATTERN.test(phone);
  const codeOk = SMS_CODE_PATTERN.test(code);
  const requesting = busy !== null;

  async function run(kind: 'send' | 'login', work: () => Promise<void>) {
    inFlight.current = true;
    setBusy(kind);
    setError('');
    try {
      await work();
    } catch (failure) {
      if (onScreen.current) setError(smsLoginErrorMessage(failure));
    } finally {
      inFlight.current = false;
      if (onScreen.current) setBusy(null);
    }
  }

  const sendCode = () => {
    if (inFlight.current || resendDeadline > Date.now() || !phoneOk) return;
    const target = phone;
    void run('send', async () => {
      await store().accountSendSms(target);
      if (!onScreen.current) return;
      const sentAt = Date.now();
      setNow(sentAt);
      setResendDeadline(sentAt + RESEND_WAIT_MS);
      setSentTo(target);
      setCode('');
    });
  };

  const signIn = () => {
    if (inFlight.current || !phoneOk || !codeOk) return;
    void run('login', async () => {
      await store().accountLoginSms(phone, code);
      if (!onScreen.current) return;
      setCode('');
      onClose();
    });
  };

  const secondsLeft = Math.ceil((resendDeadline - now) / 1000);
  const sendLabel = busy === 'send' ? '发送中…' : counting ? `${secondsLeft} 秒后重发` : '获取验证码';
  const submitLabel = busy === 'login' ? '登录中…' : error === TOKEN_SAVE_FAILED ? '重试保存' : '登录';

  return (
    <Modal title="登录" width={360} onClose={onClose} closeDisabled={requesting} className="login-dialog">
      <form
        className="account-form"
        onSubmit={(event) => {
          event.preventDefault();
          signIn();
        }}
      >
        <input
          className="field"
          aria-label="手机号"
          placeholder="手机号"
          inputMode="numeric"
          autoComplete="tel-national"
          maxLength={11}
          value={phone}
          disabled={requesting}
          onChange={(event) => {
            store().accountCancelSmsLogin();
            setPhone(digits(event.target.value, 11));
            setCode('');
            setError('');
          }}
          {...{ [INITIAL_FOCUS_ATTR]: '' }}
        />
        <div className="login-code-row">
          <input
            className="field"
            aria-label="验证码"
            placeholder="6 位验证码"
            inputMode="numeric"
            autoComplete="one-time-code"
            maxLength={6}
            value={code}
            disabled={requesting}
            onChange={(event) => {
              store().accountCancelSmsLogin();
              setCode(digits(event.target.value, 6));
              setError('');
            }}
          />
          <Button variant="outline" disabled={requesting || !phoneOk || counting} onClick={sendCode}>
            {sendLabel}
          </Button>
        </div>
        {error ? (
          <p className="account-error" role="alert">
            {error}
          </p>
        ) : (
          sentTo !== '' && sentTo === phone && <p className="account-status">验证码已发送</p>
        )}
        <Button type="submit" variant="primary" disabled={requesting || !phoneOk || !codeOk}>
          {submitLabel}
        </Button>
        <p className="login-footnote">未注册的手机号验证后自动注册</p>
      </form>
    </Modal>
  );
}
