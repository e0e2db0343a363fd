// The export and import buttons of the settings section "数据备份".
import { useRef, useState, type ChangeEvent } from 'react';
import { useWorkbench } from '../workbench';
import { Button } from '../kit';
import { ExportFormatDialog } from './ExportFormatDialog';
import { importCorpusFile } from './importInBackground';
import './backup.css';

export const IMPORT_FAILED = '导入失败';

// Lets the browser paint "导入中…" before the file is read.
const nextFrame = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export function BackupControls() {
  const [choosingFormat, setChoosingFormat] = useState(false);
  const [importing, setImporting] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  async function importChosen(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    // Reset after every choice, so choosing the same file again imports it again.
    event.target.value = '';
    if (!file) return;
    const { reloadAll, showToast } = useWorkbench.getState();
    setImporting(true);
    try {
      await nextFrame();
      const count = await importCorpusFile(file);
      await reloadAll();
      showToast(`导入成功，合并 ${count} 条记录`, 'success');
    } catch (reason) {
      const message = reason instanceof Error ? reason.message : '';
      showToast(message || IMPORT_FAILED, 'error');
    } finally {
      setImporting(false);
    }
  }

  return (
    <div className="backup-actions">
      <Button variant="outline" size="sm" onClick={() => setChoosingFormat(true)}>
        导出
      </Button>
      <Button
        variant="outline"
        size="sm"
        disabled={importing}
        aria-busy={importing}
        onClick={() => chooser.current?.click()}
      >
        {importing ? '导入中…' : '导入'}
      </Button>
      <input
        ref={chooser}
        type="file"
        accept=".json,application/json"
        hidden
        onChange={(event) => void importChosen(event)}
      />
      <ExportFormatDialog open={choosingFormat} onClose={() => setChoosingFormat(false)} />
    </div>
  );
}
