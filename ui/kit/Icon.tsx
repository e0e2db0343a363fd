import { installIconRules, type IconName } from './icons';
import './icons.css';

installIconRules();

export interface IconProps {
  name: IconName;
  /** The shapes filled with the colour too (a starred star). */
  filled?: boolean;
  /** An icon that says something by itself (not inside a named button) is an image of this name. */
  label?: string;
  className?: string;
}

/** An icon in the text colour; decorative unless it has a label. */
export function Icon({ name, filled = false, label, className }: IconProps) {
  const classes = ['icon', `icon-${name}`];
  if (filled) classes.push('icon-filled');
  if (className) classes.push(className);
  const meaning = label === undefined ? { 'aria-hidden': true } : { role: 'img', 'aria-label': label };
  return <span className={classes.join(' ')} {...meaning} />;
}
