import { Check } from 'lucide-react';
import { contrastMark, toHexColor } from './contrastMark';

/** Preset swatches as a radio group, then a free colour input for any other value. */
export function ColorChoice({
  label,
  presets,
  value,
  onChange,
  swatchLabel,
  customLabel,
}: {
  label: string;
  presets: readonly string[];
  value: string;
  onChange(color: string): void;
  swatchLabel(color: string): string;
  customLabel: string;
}) {
  const current = value.trim().toLowerCase();
  const isPreset = presets.some((preset) => preset.toLowerCase() === current);
  return (
    <div className="color-choice">
      <div role="radiogroup" aria-label={label} className="color-swatches">
        {presets.map((preset) => {
          const chosen = preset.toLowerCase() === current;
          return (
            <button
              key={preset}
              type="button"
              role="radio"
              aria-checked={chosen}
              aria-label={swatchLabel(preset)}
              title={preset}
              className={chosen ? 'color-swatch color-swatch-chosen' : 'color-swatch'}
              style={{ background: preset }}
              onClick={() => onChange(preset)}
            >
              {chosen ? (
                <Check aria-hidden="true" size={16} strokeWidth={3} color={contrastMark(preset)} />
              ) : null}
            </button>
          );
        })}
      </div>
      <label className={isPreset ? 'color-custom' : 'color-custom color-custom-chosen'}>
        <input
          type="color"
          aria-label={customLabel}
          value={toHexColor(value) ?? '#000000'}
          onChange={(event) => onChange(event.target.value)}
        />
        {isPreset ? null : <span className="color-custom-badge">当前</span>}
      </label>
    </div>
  );
}
