import { Check } from 'lucide-react';
import { contrastMark, toHexColour } from './contrastMark';

/** Preset swatches as a radio group, then a free colour input for any other value. */
export function ColourChoice({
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
  onChange(colour: string): void;
  swatchLabel(colour: string): string;
  customLabel: string;
}) {
  const current = value.trim().toLowerCase();
  const isPreset = presets.some((preset) => preset.toLowerCase() === current);
  return (
    <div className="colour-choice">
      <div role="radiogroup" aria-label={label} className="colour-swatches">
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
              className={chosen ? 'colour-swatch colour-swatch-chosen' : 'colour-swatch'}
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
      <label className={isPreset ? 'colour-custom' : 'colour-custom colour-custom-chosen'}>
        <input
          type="color"
          aria-label={customLabel}
          value={toHexColour(value) ?? '#000000'}
          onChange={(event) => onChange(event.target.value)}
        />
        {isPreset ? null : <span className="colour-custom-badge">当前</span>}
      </label>
    </div>
  );
}
