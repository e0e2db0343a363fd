import { messageOf, type SyncCount, type SyncStatus } from '../../../account';
import { useWorkbench } from '../../../workbench';
import { SettingsGroup, SettingsRow } from '../SettingsGroup';
import { Switch } from '../Switch';

const SIGNED_IN_NOTE = '开启后，本账号数据在登录设备间同步。AI API Key 仅保存在本机，需要自行填写。';
const SIGNED_OUT_NOTE = '登录后可开启：本账号数据在多设备间实时同步。';
const SWITCH_LABEL = '实时同步到云端';

const STATUS_TEXT: Record<SyncStatus, string> = {
  idle: '未同步',
  syncing: '同步中…',
  synced: '已同步',
  error: '同步失败',
};

/** Below this many records a sync is quick enough that a running count would only flicker. */
export const LARGE_SYNC_RECORDS = 500;

function countText(count: SyncCount | null): string {
  if (!count || count.total < LARGE_SYNC_RECORDS) return '';
  const verb = count.direction === 'sent' ? '已发送' : '已接收';
  return `（${verb} ${count.done} / ${count.total} 条）`;
}

function statusTone(status: SyncStatus): string {
  if (status === 'error') return 'sync-status-error';
  if (status === 'synced') return 'sync-status-synced';
  return 'sync-status-faint';
}

function SyncStatusText() {
  const status = useWorkbench((s) => s.syncStatus);
  const count = useWorkbench((s) => s.syncCount);
  return (
    <span className={`sync-status ${statusTone(status)}`} role="status">
      {STATUS_TEXT[status]}
      {status === 'syncing' ? countText(count) : ''}
    </span>
  );
}

/** The group "云同步": the switch of this account database and how the last sync went. */
export function CloudSyncGroup() {
  const signedIn = useWorkbench((s) => s.accountStatus === 'authed');
  const enabled = useWorkbench((s) => s.settings.cloudSyncEnabled);
  const setCloudSyncEnabled = useWorkbench((s) => s.setCloudSyncEnabled);
  const showToast = useWorkbench((s) => s.showToast);

  const change = (on: boolean) =>
    setCloudSyncEnabled(on).catch((failure: unknown) => showToast(messageOf(failure) || '设置保存失败', 'error'));

  let aside = null;
  if (!signedIn) aside = <span className="sync-status sync-status-faint">请先登录</span>;
  else if (enabled) aside = <SyncStatusText />;

  return (
    <SettingsGroup title="云同步" footnote={signedIn ? SIGNED_IN_NOTE : SIGNED_OUT_NOTE}>
      <SettingsRow
        label={
          <>
            {SWITCH_LABEL}
            {aside}
          </>
        }
      >
        <Switch checked={signedIn && enabled} label={SWITCH_LABEL} disabled={!signedIn} onChange={change} />
      </SettingsRow>
    </SettingsGroup>
  );
}
