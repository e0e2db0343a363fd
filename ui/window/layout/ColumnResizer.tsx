import type { PointerEvent as ReactPointerEvent } from 'react';

interface ColumnResizerProps {
  label: string;
  onPress(event: ReactPointerEvent<HTMLDivElement>): void;
}

/** A one-pixel line between two columns with a wider, invisible grip. */
export function ColumnResizer({ label, onPress }: ColumnResizerProps) {
  return (
    <div
      className="column-resizer"
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        onPress(event);
      }}
    />
  );
}
