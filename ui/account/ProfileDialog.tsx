import { useId, useRef, useState, useSyncExternalStore } from 'react';
import { Button, INITIAL_FOCUS_ATTR, Modal } from '../kit';
import { useWorkbench } from '../workbench/workbenchStore';
import { createProfileController } from './profileController';
import type { AccountUser } from './types';

const store = () => useWorkbench.getState();

export function ProfileDialog({ user, onClose }: { user: AccountUser; onClose(): void }) {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const externallyBusy = useWorkbench((s) => s.accountDisplayNameUpdating);
  // Mounted only while open: each opening starts from the stored name, so nothing
  // of an unsaved edit survives.
  const [controller] = useState(() => {
    const created = createProfileController({
      updateDisplayName: (name) => store().accountUpdateDisplayName(name),
      logout: () => store().accountLogout(),
      externallyBusy: () => store().accountDisplayNameUpdating,
      signedOut: () => store().showToast('已登出', 'info'),
      close: () => closeRef.current(),
    });
    created.reset(typeof user.nickname === 'string' ? user.nickname : '');
    return created;
  });
  const state = useSyncExternalStore(controller.subscribe, controller.snapshot);
  const busy = state.busyAction !== null || externallyBusy;
  const errorId = useId();
  const identity = user.phone ? { label: '手机号', value: user.phone } : { label: '邮箱', value: user.email ?? '' };

  return (
    <Modal
      title="用户资料"
      width={440}
      onClose={onClose}
      closeDisabled={busy}
      className="profile-dialog"
      footer={
        <div className="account-dialog-footer">
          <Button variant="danger" disabled={busy} onClick={() => void controller.logout()}>
            退出当前登录
          </Button>
          <span className="account-dialog-footer-gap" />
          <Button variant="outline" disabled={busy} onClick={onClose}>
            取消
          </Button>
          <Button
            variant="primary"
            disabled={busy || state.name.trim() === ''}
            onClick={() => void controller.save()}
          >
            {state.busyAction === 'save' ? '保存中…' : '保存'}
          </Button>
        </div>
      }
    >
      <form
        className="account-form"
        onSubmit={(event) => {
          event.preventDefault();
          void controller.save();
        }}
      >
        <label className="account-field">
          <span>{identity.label}</span>
          <input className="field" value={identity.value} readOnly />
        </label>
        <label className="account-field">
          <span>用户名</span>
          <input
            className="field"
            value={state.name}
            placeholder="请输入用户名"
            autoComplete="name"
            disabled={busy}
            aria-invalid={state.error ? true : undefined}
            aria-describedby={state.error ? errorId : undefined}
            onChange={(event) => controller.edit(event.target.value)}
            {...{ [INITIAL_FOCUS_ATTR]: '' }}
          />
        </label>
        {state.error ? (
          <p id={errorId} className="account-error" role="alert">
            {state.error}
          </p>
        ) : (
          state.busyAction && (
            <p className="account-status">{state.busyAction === 'save' ? '正在保存…' : '正在退出…'}</p>
          )
        )}
      </form>
    </Modal>
  );
}
