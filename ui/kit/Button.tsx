import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';

/** Filled accent, plain, outlined on the surface colour, danger text. */
export type ButtonVariant = 'primary' | 'plain' | 'outline' | 'danger';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  /** `sm` is 28 pixels high, `md` 36. */
  size?: 'sm' | 'md';
  /** A filled button in the danger colour (with `primary`). */
  destructive?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

export function Button({
  variant = 'plain',
  size = 'md',
  destructive = false,
  className,
  type = 'button',
  ...rest
}: ButtonProps) {
  const classes = ['btn', `btn-${variant}`];
  if (size === 'sm') classes.push('btn-sm');
  if (destructive && variant === 'primary') classes.push('btn-primary-danger');
  if (className) classes.push(className);
  return <button type={type} className={classes.join(' ')} {...rest} />;
}

export interface IconButtonProps
  extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children' | 'title' | 'aria-label'> {
  /** Tooltip and accessible name. */
  label: string;
  icon: ReactNode;
  /** A toggle shown as on (sets aria-pressed); leave undefined for plain buttons. */
  active?: boolean;
  danger?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

export function IconButton({
  label,
  icon,
  active,
  danger = false,
  className,
  type = 'button',
  ...rest
}: IconButtonProps) {
  const classes = ['icon-btn'];
  if (danger) classes.push('icon-btn-danger');
  if (className) classes.push(className);
  return (
    <button
      type={type}
      className={classes.join(' ')}
      title={label}
      aria-label={label}
      aria-pressed={active}
      {...rest}
    >
      {icon}
    </button>
  );
}
