import { useState, type ChangeEvent } from 'react';
import { useWorkbench } from '../workbenchStore';
import { FixedPoolDialog } from './FixedPoolDialog';
import './fixed.css';

// Not a version id: ids are UUIDs or `builtin-fixed-…`.
const EDIT_POOL = '__edit-pool__';

/** The fixed-content choice of the active conversation, in the action row. */
export function FixedSelector() {
  const activeId = useWorkbench((s) => s.activeId);
  const selectedId = useWorkbench(
    (s) => s.conversations.find((c) => c.id === s.activeId)?.selectedFixedVersionId ?? null,
  );
  const versions = useWorkbench((s) => s.fixedVersions);
  const [poolOpen, setPoolOpen] = useState(false);
  // A choice naming a version that is gone (after a sync or import) counts as none.
  const value = selectedId !== null && versions.some((v) => v.id === selectedId) ? selectedId : '';

  function onChange(event: ChangeEvent<HTMLSelectElement>) {
    const chosen = event.target.value;
    if (chosen === EDIT_POOL) {
      // The select is controlled, so it snaps back to the current choice.
      setPoolOpen(true);
      return;
    }
    if (activeId === null) return;
    useWorkbench
      .getState()
      .setConversationFixedVersion(activeId, chosen === '' ? null : chosen)
      .catch(() => undefined);
  }

  return (
    <label className="fixed-selector">
      <span className="fixed-selector-label">固定内容</span>
      <select
        className="field fixed-selector-select"
        aria-label="固定内容"
        value={value}
        disabled={activeId === null}
        onChange={onChange}
      >
        <option value="">无</option>
        {versions.map((v) => (
          <option key={v.id} value={v.id}>
            {v.name}
          </option>
        ))}
        <option value={EDIT_POOL}>✎ 编辑</option>
      </select>
      {poolOpen && <FixedPoolDialog onClose={() => setPoolOpen(false)} />}
    </label>
  );
}
