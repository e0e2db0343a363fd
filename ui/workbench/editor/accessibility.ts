import { EditorState, type Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

export interface EditorAccess {
  ariaLabel?: string;
  ariaDescribedBy?: string;
  ariaInvalid?: boolean;
  disabled?: boolean;
}

/** Attributes of the editable area and whether it can be edited at all. */
export function accessibility({ ariaLabel, ariaDescribedBy, ariaInvalid, disabled }: EditorAccess): Extension {
  const attributes: Record<string, string> = { 'aria-multiline': 'true' };
  if (ariaLabel) attributes['aria-label'] = ariaLabel;
  if (ariaDescribedBy) attributes['aria-describedby'] = ariaDescribedBy;
  if (ariaInvalid) attributes['aria-invalid'] = 'true';
  if (disabled) attributes['aria-disabled'] = 'true';
  return [
    EditorView.contentAttributes.of(attributes),
    EditorState.readOnly.of(!!disabled),
    EditorView.editable.of(!disabled),
  ];
}
