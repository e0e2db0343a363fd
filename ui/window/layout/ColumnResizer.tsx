import type { KeyboardEvent as ReactKeyboardEvent, PointerEvent as ReactPointerEvent } from 'react';

interface ColumnResizerProps {
  label: string;
  /** The column's shown width and its limits, in percent. */
  value: number;
  min: number;
  max: number;
  onPress(event: ReactPointerEvent<HTMLDivElement>): void;
  onKey(event: ReactKeyboardEvent<HTMLDivElement>): void;
}

/** A one-pixel line between two columns with a wider, invisible grip; arrow keys move it too. */
export function ColumnResizer({ label, value, min, max, onPress, onKey }: ColumnResizerProps) {
  return (
    <div
      className="column-resizer"
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      aria-valuenow={Math.round(value)}
      aria-valuemin={min}
      aria-valuemax={max}
      tabIndex={0}
      onKeyDown={onKey}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        onPress(event);
      }}
    />
  );
}
