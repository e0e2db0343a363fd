import { useEffect, useRef } from 'react';
import { isComposingKey } from '../../lib';

export interface RenameFieldProps {
  title: string;
  onCommit(text: string): void;
  onCancel(): void;
}

/** Enter or leaving the field commits; Escape keeps the old title. */
export function RenameField({ title, onCommit, onCancel }: RenameFieldProps) {
  const ref = useRef<HTMLInputElement>(null);
  const finished = useRef(false);

  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);

  const finish = (commit: boolean) => {
    if (finished.current) return;
    finished.current = true;
    if (commit) onCommit(ref.current?.value ?? title);
    else onCancel();
  };

  return (
    <input
      ref={ref}
      className="conversation-rename"
      defaultValue={title}
      aria-label="对话标题"
      dir="auto"
      onPointerDown={(e) => e.stopPropagation()}
      onBlur={() => finish(true)}
      onKeyDown={(e) => {
        // Keys of an input method's composition confirm or drop its text, not the title.
        if (isComposingKey(e.nativeEvent)) return;
        if (e.key === 'Enter') {
          e.preventDefault();
          finish(true);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          finish(false);
        }
      }}
    />
  );
}
