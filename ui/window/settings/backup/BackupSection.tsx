import { BackupControls } from '../../../backup';
import { SettingsGroup, SettingsRow } from '../SettingsGroup';
import { CloudSyncGroup } from './CloudSyncGroup';

const IMPORT_NOTE = '导入 不清除当前库内容，会按 id 增量合并，如有冲突以导入文件为准。';

/** The section "数据备份": the cloud sync group goes first, then export and import. */
export function BackupSection() {
  return (
    <>
      <CloudSyncGroup />
      <SettingsGroup title="数据备份" footnote={IMPORT_NOTE}>
        <SettingsRow label="导出 / 导入全量数据">
          <BackupControls />
        </SettingsRow>
      </SettingsGroup>
    </>
  );
}
