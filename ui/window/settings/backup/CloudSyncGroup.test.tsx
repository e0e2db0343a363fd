import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useWorkbench } from '../../../workbench';
import type { SyncStatus } from '../../../account';
import { stubWorkbench } from '../testStore';
import { CloudSyncGroup } from './CloudSyncGroup';

const setCloudSyncEnabled = vi.fn(async (_on: boolean) => undefined);

function show(signedIn: boolean, enabled: boolean, syncStatus: SyncStatus = 'idle') {
  useWorkbench.setState((s) => ({
    accountStatus: signedIn ? 'authed' : 'anonymous',
    settings: { ...s.settings, cloudSyncEnabled: enabled },
    syncStatus,
    syncCount: null,
    setCloudSyncEnabled,
  }));
  render(<CloudSyncGroup />);
}

const toggle = () => screen.getByRole('switch', { name: '实时同步到云端' });
const rowLabel = () => toggle().closest('.settings-row')!.querySelector('.settings-row-label')!;

beforeEach(() => {
  stubWorkbench();
  setCloudSyncEnabled.mockClear();
});
afterEach(cleanup);

describe('cloud sync group', () => {
  it.each([
    ['idle', '未同步', 'sync-status-faint'],
    ['syncing', '同步中…', 'sync-status-faint'],
    ['synced', '已同步', 'sync-status-synced'],
    ['error', '同步失败', 'sync-status-error'],
  ] as const)('shows %s as %s when signed in with sync on', (status, text, tone) => {
    show(true, true, status);
    expect(rowLabel().textContent).toBe(`实时同步到云端${text}`);
    expect(screen.getByText(text).className).toContain(tone);
    expect(toggle().getAttribute('aria-checked')).toBe('true');
  });

  it('shows no status with sync off, and switches through the store', () => {
    show(true, false);
    expect(rowLabel().textContent).toBe('实时同步到云端');
    expect(screen.getByText(/^开启后，本账号数据在登录设备间同步。/)).toBeTruthy();
    fireEvent.click(toggle());
    expect(setCloudSyncEnabled).toHaveBeenCalledWith(true);
  });

  it('asks to sign in first and keeps the switch off and disabled', () => {
    show(false, true);
    expect(rowLabel().textContent).toBe('实时同步到云端请先登录');
    expect(screen.getByText('登录后可开启：本账号数据在多设备间实时同步。')).toBeTruthy();
    expect(toggle().getAttribute('aria-checked')).toBe('false');
    expect((toggle() as HTMLButtonElement).disabled).toBe(true);
  });

  it('counts the records of a large sync while it runs', () => {
    show(true, true, 'syncing');
    act(() => useWorkbench.setState({ syncCount: { direction: 'received', done: 1200, total: 5000 } }));
    expect(screen.getByRole('status').textContent).toBe('同步中…（已接收 1200 / 5000 条）');
  });
});
