// The draft editor's code (the editor library with its Markdown mode, a third
// of the app's code) is a part of its own, loaded once the page's first frame
// is painted: the first frame shows the editor's empty box, and no start waits
// for code it does not draw. Once loaded, an editor is drawn at once.
import { useEffect, useRef, useState } from 'react';
import { afterNextPaint } from '../../lib';
import type { DraftEditorProps } from './DraftEditor';

type EditorPart = typeof import('./DraftEditor');

let loaded: EditorPart | null = null;
let loading: Promise<EditorPart> | null = null;

/** Loads the editor's part (once; a failed load is tried again next time); resolves when it is ready. */
export function loadDraftEditor(): Promise<EditorPart> {
  loading ??= import('./DraftEditor').then(
    (part) => (loaded = part),
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  return loading;
}

/**
 * The Markdown draft editor (see DraftEditor.tsx). Until its part is loaded it
 * draws the editor's box, empty; with `createAfterPaint` the part is loaded
 * only after the first frame with that box is painted.
 */
export function DraftEditor(props: DraftEditorProps) {
  const [part, setPart] = useState(loaded);
  const afterPaint = props.createAfterPaint === true;
  // The empty box was painted while the part loaded: the editor need not wait for another frame.
  const boxPainted = useRef(false);

  useEffect(() => {
    if (part) return;
    let mounted = true;
    const load = afterPaint ? afterNextPaint().then(loadDraftEditor) : loadDraftEditor();
    // A part that failed to load leaves the box empty; the next editor tries again.
    load
      .then((next) => {
        if (!mounted) return;
        boxPainted.current = afterPaint;
        setPart(next);
      })
      .catch(() => undefined);
    return () => {
      mounted = false;
    };
  }, [part, afterPaint]);

  if (part) return <part.DraftEditor {...props} createAfterPaint={afterPaint && !boxPainted.current} />;
  return (
    <div
      className={props.className}
      style={{ height: '100%' }}
      data-initial-focus={props.autoFocus ? '' : undefined}
    />
  );
}
