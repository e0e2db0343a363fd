import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { useEffect, useLayoutEffect, useRef } from 'react';
import { afterNextPaint } from '../../lib';
import { resetCaretSpec, switchConversationSpec } from './caretMemory';
import { clearHistorySpecs } from './conversationHistory';
import { DraftCompartments, draftExtensions } from './draftExtensions';
import { accessibility } from './accessibility';
import { isBlankDocument } from './blankDocument';
import { enterBehavior as enterBehaviorFacet } from './draftKeymap';
import { editorLook } from './editorLook';
import type { EnterBehavior } from './enterKeyEdit';
import { externalValueSpec } from './externalValue';
import type { FontZoomHandler, KeyHandler } from './hostEvents';

export interface DraftEditorProps {
  /** The text to show; a different value replaces the editor's text. */
  value: string;
  /** Called with the whole text after every document change, and whether it is only white space. */
  onChange: (text: string, blank: boolean) => void;
  /** Asked first about every key press; true means handled. */
  onKeyDown?: KeyHandler;
  textColor: string;
  fontSize: number;
  markdownColor: string;
  enterBehavior: EnterBehavior;
  /** Ctrl + wheel: +1 up, −1 down. */
  onFontZoom?: FontZoomHandler;
  /** Shown in an empty editor; read when the editor is created. */
  placeholder?: string;
  ariaLabel?: string;
  ariaDescribedBy?: string;
  ariaInvalid?: boolean;
  disabled?: boolean;
  /** Take the focus when created. */
  autoFocus?: boolean;
  /**
   * A counter from 0: a change to a set value puts the caret at the end of the
   * first line and focuses; so does a non-zero value when the editor is created.
   */
  resetKey?: number | null;
  /** The conversation shown; the caret is remembered per conversation. */
  conversationId?: string | null;
  className?: string;
  /**
   * Create the editor once the first frame with its box (empty, already its
   * size) is painted, so the page's first frame does not wait for it.
   */
  createAfterPaint?: boolean;
}

interface Applied {
  value: string;
  conversationId: string | null;
  resetKey: number | null;
}

/**
 * The Markdown draft editor. One editor lives as long as its host: new values,
 * conversations and settings are applied to it rather than recreating it.
 */
export function DraftEditor(props: DraftEditorProps) {
  const { value, textColor, fontSize, markdownColor, enterBehavior } = props;
  const { ariaLabel, ariaDescribedBy, ariaInvalid, disabled } = props;
  const conversationId = props.conversationId ?? null;
  const resetKey = props.resetKey ?? null;

  const host = useRef<HTMLDivElement>(null);
  const viewRef = useRef<EditorView | null>(null);
  const latest = useRef(props);
  const compartments = useRef(new DraftCompartments()).current;
  // The text last seen in the editor, so unchanged values cost no comparison of the whole text.
  const editorText = useRef(value);
  const applied = useRef<Applied>({ value, conversationId, resetKey });

  useLayoutEffect(() => {
    latest.current = props;
  });

  useEffect(() => {
    let view: EditorView | null = null;
    let cancelled = false;
    const create = () => {
      if (!cancelled) view = createView();
    };
    if (latest.current.createAfterPaint) void afterNextPaint().then(create);
    else create();
    return () => {
      cancelled = true;
      view?.destroy();
      viewRef.current = null;
    };
  }, [compartments]);

  /** The editor, showing the latest props' text with the caret placed for its conversation. */
  function createView(): EditorView {
    const initial = latest.current;
    const view = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: initial.value,
        extensions: [
          draftExtensions(compartments, {
            look: { fontSize: initial.fontSize, textColor: initial.textColor, markdownColor: initial.markdownColor },
            access: initial,
            enterBehavior: initial.enterBehavior,
            placeholder: initial.placeholder,
            keyHandler: () => latest.current.onKeyDown,
            fontZoom: () => latest.current.onFontZoom,
          }),
          EditorView.updateListener.of((update) => {
            if (!update.docChanged) return;
            const text = update.state.doc.toString();
            editorText.current = text;
            latest.current.onChange(text, isBlankDocument(update.state.doc));
          }),
        ],
      }),
    });
    viewRef.current = view;
    editorText.current = initial.value;
    const id = initial.conversationId ?? null;
    applied.current = { value: initial.value, conversationId: id, resetKey: initial.resetKey ?? null };
    view.dispatch(switchConversationSpec(view.state, id));
    // An editor created right after a reset (the first conversation, made from
    // the welcome screen) starts as if it had seen the counter change from 0.
    if (initial.resetKey) view.dispatch(resetCaretSpec(view.state));
    // An editor created late (its code loaded after the first frame) leaves alone a
    // text field the user has gone to meanwhile, such as a title being renamed.
    if ((initial.autoFocus || initial.resetKey) && !typingElsewhere(host.current!)) view.focus();
    return view;
  }

  // Value first, then the conversation (its caret), then the reset key.
  useEffect(() => {
    const view = viewRef.current;
    if (!view) return;
    const before = applied.current;
    applied.current = { value, conversationId, resetKey };
    if (value !== editorText.current) view.dispatch(externalValueSpec(view.state, value));
    if (conversationId !== before.conversationId) {
      for (const spec of clearHistorySpecs()) view.dispatch(spec);
      const spec = switchConversationSpec(view.state, conversationId);
      view.dispatch(spec);
      if (spec.selection) view.focus();
    }
    if (resetKey !== null && resetKey !== before.resetKey) {
      view.dispatch(resetCaretSpec(view.state));
      view.focus();
    }
  }, [value, conversationId, resetKey]);

  useEffect(() => {
    viewRef.current?.dispatch({
      effects: compartments.look.reconfigure(editorLook.of({ fontSize, textColor, markdownColor })),
    });
  }, [compartments, fontSize, textColor, markdownColor]);

  useEffect(() => {
    viewRef.current?.dispatch({
      effects: compartments.access.reconfigure(accessibility({ ariaLabel, ariaDescribedBy, ariaInvalid, disabled })),
    });
  }, [compartments, ariaLabel, ariaDescribedBy, ariaInvalid, disabled]);

  useEffect(() => {
    viewRef.current?.dispatch({ effects: compartments.enter.reconfigure(enterBehaviorFacet.of(enterBehavior)) });
  }, [compartments, enterBehavior]);

  return (
    <div
      ref={host}
      className={props.className}
      style={{ height: '100%' }}
      // The dialogs' marker for the element that takes the focus on opening.
      data-initial-focus={props.autoFocus ? '' : undefined}
    />
  );
}

/** Whether the focus is in a text field outside `host`. */
function typingElsewhere(host: HTMLElement): boolean {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || host.contains(focused)) return false;
  return focused.isContentEditable || focused instanceof HTMLInputElement || focused instanceof HTMLTextAreaElement;
}
