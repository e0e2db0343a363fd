import { Facet } from '@codemirror/state';
import { EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { FONT_SIZE, SANS_FONT, TEXT_COLOR, palette } from './palette';

/** The user's look settings for the editor. */
export interface EditorLook {
  fontSize: number;
  textColor: string;
  markdownColor: string;
}

export const DEFAULT_LOOK: EditorLook = { fontSize: 25, textColor: '#4a5568', markdownColor: '#2f6f4f' };

export const editorLook = Facet.define<EditorLook, EditorLook>({
  combine: (values) => values[values.length - 1] ?? DEFAULT_LOOK,
});

// The settings reach the styles as custom properties set through the CSSOM,
// so a malformed colour is ignored by the browser instead of becoming CSS text.
const applyLook = ViewPlugin.fromClass(
  class {
    constructor(view: EditorView) {
      apply(view);
    }
    update(update: ViewUpdate) {
      if (update.startState.facet(editorLook) !== update.state.facet(editorLook)) {
        apply(update.view);
        update.view.requestMeasure();
      }
    }
  },
);

function apply(view: EditorView): void {
  const look = view.state.facet(editorLook);
  const style = view.dom.style;
  style.setProperty('--draft-font-size', `${look.fontSize}px`);
  style.setProperty('--draft-text-color', look.textColor);
  style.setProperty('--draft-markdown-color', look.markdownColor);
}

const baseLook = EditorView.theme({
  '&': {
    height: '100%',
    fontSize: FONT_SIZE,
    color: TEXT_COLOR,
    backgroundColor: 'transparent',
  },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { fontFamily: SANS_FONT, lineHeight: '1.6' },
  '.cm-content': { padding: '10px 12px', caretColor: palette.accent },
  '.cm-cursor, .cm-dropCursor': { borderLeftColor: palette.accent },
  '.cm-placeholder': { color: palette.faintText },
});

/** Font size, colours and the fixed look; the look value is reconfigured live. */
export function lookExtensions() {
  return [baseLook, applyLook, EditorView.lineWrapping];
}
