import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { defaultHighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { EditorSelection } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { DraftEditor } from '../../ui/workbench/editor';
import { generateCorpus } from './corpus';
import { installLatencyProbe, type LatencyProbe } from './latency';

declare global {
  interface Window {
    bench: LatencyProbe & { ready: boolean };
  }
}

const params = new URLSearchParams(location.search);
const editor = params.get('editor') ?? 'draft';
const corpus = generateCorpus(Number(params.get('seed') ?? 1));
// The caret goes to the end of the middle item, the place being typed at.
const middleItem = corpus.indexOf('\n', corpus.indexOf('\n1000. '));
const root = document.getElementById('root')!;

function DraftHost() {
  const [draft, setDraft] = useState(corpus);
  return (
    <DraftEditor
      value={draft}
      onChange={setDraft}
      onKeyDown={() => false}
      textColor="#4a5568"
      fontSize={25}
      markdownColor="#2f6f4f"
      enterBehavior="divider"
      conversationId="bench"
      ariaLabel="草稿"
    />
  );
}

function placeCaret(view: EditorView) {
  view.dispatch({ selection: EditorSelection.cursor(middleItem), scrollIntoView: true });
  view.focus();
}

if (editor === 'baseline') {
  const view = new EditorView({
    parent: root,
    doc: corpus,
    extensions: [
      history(),
      keymap.of([...defaultKeymap, ...historyKeymap]),
      markdown({ base: markdownLanguage }),
      syntaxHighlighting(defaultHighlightStyle),
      EditorView.lineWrapping,
      EditorView.theme({ '&': { height: '100%', fontSize: '25px' }, '.cm-scroller': { lineHeight: '1.6' } }),
    ],
  });
  placeCaret(view);
} else {
  createRoot(root).render(<DraftHost />);
}

function whenMounted() {
  const dom = root.querySelector<HTMLElement>('.cm-editor');
  if (!dom) return void requestAnimationFrame(whenMounted);
  if (editor !== 'baseline') placeCaret(EditorView.findFromDOM(dom)!);
  window.bench = Object.assign(installLatencyProbe(), { ready: true });
}
whenMounted();
