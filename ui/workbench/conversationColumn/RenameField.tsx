import { useEffect, useRef } from 'react';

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
      onPointerDown={(e) => e.stopPropagation()}
      onBlur={() => finish(true)}
      onKeyDown={(e) => {
        // Enter while an input method composes confirms the composition, not the title.
        if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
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
