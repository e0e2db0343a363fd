import { useEditorKeyHandler } from './actionRow';
import { DraftEditor, storeFontZoomAccess, useFontZoom } from './editor';
import { rememberBlankness } from './send';
import { useWorkbench } from './workbenchStore';

const fontZoomAccess = storeFontZoomAccess(useWorkbench);

// The editor tells whether its text is blank, so the buttons need not read a large draft on every key.
const onDraftChange = (text: string, blank: boolean) => {
  rememberBlankness(text, blank);
  useWorkbench.getState().setDraft(text);
};

/** The centre column's input area: the draft editor of the active conversation. */
export function InputArea() {
  const draft = useWorkbench((s) => s.draft);
  const activeId = useWorkbench((s) => s.activeId);
  const draftResetSeq = useWorkbench((s) => s.draftResetSeq);
  const textColor = useWorkbench((s) => s.settings.editorTextColor);
  const fontSize = useWorkbench((s) => s.settings.editorFontSize);
  const markdownColor = useWorkbench((s) => s.settings.markdownAccentColor);
  const enterBehavior = useWorkbench((s) => s.settings.enterBehavior);
  const onKeyDown = useEditorKeyHandler();
  const onFontZoom = useFontZoom(fontZoomAccess);
  return (
    <div className="input-area">
      <DraftEditor
        value={draft}
        onChange={onDraftChange}
        onKeyDown={onKeyDown}
        textColor={textColor}
        fontSize={fontSize}
        markdownColor={markdownColor}
        enterBehavior={enterBehavior}
        onFontZoom={onFontZoom}
        ariaLabel="草稿"
        disabled={activeId === null}
        resetKey={draftResetSeq}
        conversationId={activeId}
        createAfterPaint
      />
    </div>
  );
}
