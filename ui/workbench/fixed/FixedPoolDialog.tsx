import { Plus } from 'lucide-react';
import { Button, Modal } from '../../kit';
import { SortableList } from '../sortable';
import { useWorkbench } from '../workbenchStore';
import { VersionCard } from './VersionCard';

export const NEW_VERSION_NAME = '新版本';

// The pool shows nothing for a failed write: the list simply stays as it was.
const quietly = (run: Promise<unknown>) => void run.catch(() => undefined);

/** The pool of fixed-content versions: create, edit, copy, reorder and delete. */
export function FixedPoolDialog({ onClose }: { onClose(): void }) {
  return (
    <Modal title="固定内容池" width={560} onClose={onClose}>
      <FixedPoolPanel />
    </Modal>
  );
}

export function FixedPoolPanel() {
  const versions = useWorkbench((s) => s.fixedVersions);
  const store = useWorkbench.getState;
  return (
    <div className="fixed-pool">
      <div className="fixed-pool-header">
        <h3 className="fixed-pool-title">固定内容池</h3>
        <Button variant="outline" size="sm" onClick={() => quietly(store().createFixedVersion(NEW_VERSION_NAME, ''))}>
          <Plus size={14} /> 新增
        </Button>
      </div>
      {versions.length === 0 ? (
        <div className="fixed-pool-empty">暂无固定内容。新建后可在输入区为对话选用。</div>
      ) : (
        <SortableList
          items={versions}
          className="fixed-pool-list"
          onReorder={(ids) => quietly(store().reorderFixedVersions(ids))}
        >
          {(version) => <VersionCard key={version.id} version={version} />}
        </SortableList>
      )}
    </div>
  );
}
