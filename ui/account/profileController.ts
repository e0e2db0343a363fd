// The profile dialog's state, outside React so its rules are tested plainly:
// the name being edited, the running action and the error shown.
import { displayNameError } from './errorMessages';
import { messageOf } from './errors';
import { validateUsername } from './username';

export type ProfileBusyAction = 'save' | 'logout' | null;

export interface ProfileSnapshot {
  initialName: string;
  name: string;
  busyAction: ProfileBusyAction;
  error: string;
}

export interface ProfileActions {
  updateDisplayName(name: string): Promise<void>;
  logout(): Promise<void>;
  /** A display-name change started elsewhere is still running. */
  externallyBusy(): boolean;
  signedOut(): void;
  close(): void;
}

export interface ProfileController {
  subscribe(listener: () => void): () => void;
  snapshot(): ProfileSnapshot;
  reset(name: string): void;
  edit(name: string): void;
  save(): Promise<void>;
  logout(): Promise<void>;
  busy(): boolean;
}

export function createProfileController(actions: ProfileActions): ProfileController {
  let state: ProfileSnapshot = { initialName: '', name: '', busyAction: null, error: '' };
  const listeners = new Set<() => void>();
  const update = (patch: Partial<ProfileSnapshot>) => {
    state = { ...state, ...patch };
    listeners.forEach((listener) => listener());
  };
  const busy = () => state.busyAction !== null || actions.externallyBusy();

  return {
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    snapshot: () => state,
    busy,
    reset(name) {
      const trimmed = name.trim();
      update({ initialName: trimmed, name: trimmed, busyAction: null, error: '' });
    },
    edit(name) {
      if (!busy()) update({ name, error: '' });
    },
    async save() {
      if (busy()) return;
      let valid: string;
      try {
        valid = validateUsername(state.name);
      } catch (failure) {
        update({ error: messageOf(failure) || '用户名不合法' });
        return;
      }
      update({ busyAction: 'save', error: '' });
      try {
        await actions.updateDisplayName(valid);
      } catch (failure) {
        update({ busyAction: null, error: displayNameError(failure).message });
        return;
      }
      update({ busyAction: null });
      actions.close();
    },
    async logout() {
      if (busy()) return;
      update({ busyAction: 'logout', error: '' });
      try {
        await actions.logout();
      } catch (failure) {
        update({ busyAction: null, error: messageOf(failure) || '退出登录失败，请稍后重试' });
        return;
      }
      update({ busyAction: null });
      actions.signedOut();
      actions.close();
    },
  };
}
