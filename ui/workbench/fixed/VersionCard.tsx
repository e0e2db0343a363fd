import { useState } from 'react';
import { Copy, Pencil, Trash2 } from 'lucide-react';
import type { FixedVersion } from '../../store';
import { Button, IconButton, ConfirmDialog } from '../../kit';
import { DragHandle, useSortableCard } from '../sortable';
import { useWorkbench } from '../workbenchStore';
import { fixedDeleteMessage, fixedPreview, fixedVersionChanges } from './versionEdit';

const quietly = (run: Promise<unknown>) => void run.catch(() => undefined);

/** One version in the pool, with its inline editor. */
export function VersionCard({ version }: { version: FixedVersion }) {
  const { sortable, style } = useSortableCard(version.id);
  // Each opening starts from the stored texts; a cancelled edit leaves nothing behind.
  const [editing, setEditing] = useState<{ name: string; content: string } | null>(null);
  const [confirming, setConfirming] = useState(false);
  const store = useWorkbench.getState;
  const preview = fixedPreview(version.content);

  function save() {
    if (!editing) return;
    const changes = fixedVersionChanges(version, editing.name, editing.content);
    if (changes) quietly(store().updateFixedVersion(version.id, changes));
    setEditing(null);
  }

  return (
    <article
      ref={sortable.setNodeRef}
      style={style}
      className={sortable.isDragging ? 'version-card dragging' : 'version-card'}
      data-version-id={version.id}
    >
      <div className="version-card-top">
        <DragHandle sortable={sortable} />
        {editing ? (
          <input
            className="field version-name-input"
            value={editing.name}
            placeholder="版本名称"
            autoFocus
            onChange={(e) => setEditing({ ...editing, name: e.target.value })}
          />
        ) : (
          <>
            <span className="version-name" title={version.name}>
              {version.name}
            </span>
            <IconButton
              label="编辑"
              icon={<Pencil />}
              onClick={() => setEditing({ name: version.name, content: version.content })}
            />
            <IconButton
              label="复制固定内容"
              icon={<Copy />}
              onClick={() => quietly(store().copyFixedContent(version.id))}
            />
            <IconButton label="删除" icon={<Trash2 />} danger onClick={() => setConfirming(true)} />
          </>
        )}
      </div>
      {editing ? (
        <div className="version-editor">
          <textarea
            className="field version-content-input"
            rows={4}
            value={editing.content}
            placeholder="固定内容正文…"
            onChange={(e) => setEditing({ ...editing, content: e.target.value })}
          />
          <div className="version-editor-buttons">
            <Button variant="outline" size="sm" onClick={() => setEditing(null)}>
              取消
            </Button>
            <Button variant="primary" size="sm" onClick={save}>
              保存
            </Button>
          </div>
        </div>
      ) : (
        preview !== '' && <p className="version-preview">{preview}</p>
      )}
      {confirming && (
        <ConfirmDialog
          title="删除固定内容"
          message={fixedDeleteMessage(version.name)}
          onConfirm={() => {
            setConfirming(false);
            quietly(store().deleteFixedVersion(version.id));
          }}
          onCancel={() => setConfirming(false)}
        />
      )}
    </article>
  );
}
