import { Compartment, type Extension } from '@codemirror/state';
import { placeholder as placeholderText } from '@codemirror/view';
import { accessibility, type EditorAccess } from './accessibility';
import { caretMemory } from './caretMemory';
import { conversationHistory } from './conversationHistory';
import { draftKeys, enterBehavior } from './draftKeymap';
import { editorLook, lookExtensions, type EditorLook } from './editorLook';
import type { EnterBehavior } from './enterKeyEdit';
import { hostKeyHandler, wheelZoom, type FontZoomHandler, type KeyHandler } from './hostEvents';
import { linkPaste } from './linkPaste';
import { livePreview } from './livePreview';
import { markdownMode } from './markdownMode';
import { markdownStyle } from './markdownStyle';
import { renumberOrderedLists } from './renumberOrderedLists';

/** The parts of one editor that follow the host's inputs without recreating it. */
export class DraftCompartments {
  readonly look = new Compartment();
  readonly access = new Compartment();
  readonly enter = new Compartment();
}

export interface DraftExtensionOptions {
  look: EditorLook;
  access: EditorAccess;
  enterBehavior: EnterBehavior;
  placeholder?: string;
  keyHandler: () => KeyHandler | undefined;
  fontZoom: () => FontZoomHandler | undefined;
}

export function draftExtensions(compartments: DraftCompartments, options: DraftExtensionOptions): Extension[] {
  return [
    hostKeyHandler(options.keyHandler),
    draftKeys,
    conversationHistory(),
    // GitHub-flavoured Markdown; our own link paste replaces the mode's looser one.
    markdownMode(),
    linkPaste,
    markdownStyle,
    livePreview,
    renumberOrderedLists,
    caretMemory,
    lookExtensions(),
    wheelZoom(options.fontZoom),
    compartments.look.of(editorLook.of(options.look)),
    compartments.access.of(accessibility(options.access)),
    compartments.enter.of(enterBehavior.of(options.enterBehavior)),
    options.placeholder ? placeholderText(options.placeholder) : [],
  ];
}
