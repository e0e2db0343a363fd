import { useState } from 'react';
import { useWorkbench } from '../workbench/workbenchStore';
import { accountLabel, avatarLetter } from './accountLabel';
import { LoginDialog } from './LoginDialog';
import { ProfileDialog } from './ProfileDialog';
import './account.css';

/** The account row at the foot of the conversation column. */
export function AccountFooter() {
  const show = useWorkbench((s) => s.settings.showAccount);
  const storageError = useWorkbench((s) => s.accountStorageError);
  const status = useWorkbench((s) => s.accountStatus);
  const user = useWorkbench((s) => s.accountUser);
  const [dialog, setDialog] = useState<'login' | 'profile' | null>(null);
  const close = () => setDialog(null);
  if (!show) return null;

  let row;
  if (storageError) {
    row = (
      <button
        type="button"
        className="account-footer-problem"
        onClick={() => void useWorkbench.getState().initAccount().catch(() => undefined)}
      >
        {storageError}
      </button>
    );
  } else if (status === 'authed' && user) {
    const label = accountLabel(user);
    row = (
      <button type="button" className="account-footer-button" aria-label="打开用户资料" onClick={() => setDialog('profile')}>
        <span className="account-avatar" aria-hidden="true">
          {avatarLetter(label)}
        </span>
        <span className="account-footer-label">{label}</span>
      </button>
    );
  } else if (status === 'loading') {
    row = <span className="account-footer-wait">…</span>;
  } else {
    row = (
      <button type="button" className="account-footer-button" onClick={() => setDialog('login')}>
        <span className="account-avatar" aria-hidden="true">
          ?
        </span>
        <span className="account-footer-label">登录</span>
      </button>
    );
  }

  return (
    <div className="account-footer">
      {row}
      {dialog === 'login' && <LoginDialog onClose={close} />}
      {dialog === 'profile' && user && <ProfileDialog user={user} onClose={close} />}
    </div>
  );
}
