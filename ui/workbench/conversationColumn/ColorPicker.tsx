import { COLOR_LABELS, NO_COLOR_SIGN } from '../../store';

export interface ColorPickerProps {
  current: string;
  onPick(key: string): void;
}

export function ColorPicker({ current, onPick }: ColorPickerProps) {
  return (
    // Pressing a swatch must not start dragging the row.
    <div className="color-picker" role="group" aria-label="颜色" onPointerDown={(e) => e.stopPropagation()}>
      {COLOR_LABELS.map((label) => (
        <button
          key={label.key}
          type="button"
          className={label.key === current ? 'color-swatch is-current' : 'color-swatch'}
          title={label.label}
          aria-label={label.label}
          aria-pressed={label.key === current}
          style={{ background: label.key ? label.color : 'var(--bg)' }}
          onClick={() => onPick(label.key)}
        >
          {label.key ? null : NO_COLOR_SIGN}
        </button>
      ))}
    </div>
  );
}
