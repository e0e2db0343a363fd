import { useWorkbench } from './store';

/** The centre column's input area; the draft editor takes the textarea's place. */
export function InputArea() {
  const draft = useWorkbench((s) => s.draft);
  const setDraft = useWorkbench((s) => s.setDraft);
  const activeId = useWorkbench((s) => s.activeId);
  return (
    <div className="input-area">
      <textarea
        className="input-area-text"
        aria-label="草稿"
        value={draft}
        disabled={activeId === null}
        onChange={(e) => setDraft(e.target.value)}
      />
    </div>
  );
}
