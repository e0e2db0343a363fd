import { Button, Modal } from '../kit';
import { exportJsonFile, exportMarkdownFile } from './corpusExport';

// The dialog closes at once; a failing export shows no message.
function start(exportFile: () => Promise<void>): void {
  exportFile().catch(() => undefined);
}

export function ExportFormatDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const choose = (exportFile: () => Promise<void>) => () => {
    onClose();
    start(exportFile);
  };
  return (
    <Modal
      open={open}
      title="选择导出格式"
      width={380}
      onClose={onClose}
      footer={
        <>
          <Button variant="primary" onClick={choose(() => exportJsonFile())}>
            JSON
          </Button>
          <Button variant="outline" onClick={choose(() => exportMarkdownFile())}>
            Markdown
          </Button>
          <Button variant="plain" onClick={onClose}>
            取消
          </Button>
        </>
      }
    >
      <p className="backup-export-prompt">选择导出的文件格式：</p>
    </Modal>
  );
}
