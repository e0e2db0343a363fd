import type { ReactNode } from 'react';

/** A small heading over a bordered box of rows, with an optional footnote. */
export function SettingsGroup({
  title,
  footnote,
  children,
}: {
  title: ReactNode;
  footnote?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section className="settings-group">
      <h3 className="settings-group-title">{title}</h3>
      <div className="settings-group-box">{children}</div>
      {footnote ? <p className="settings-group-footnote">{footnote}</p> : null}
    </section>
  );
}

/** Label left and control right; a stacked row puts the label above the control. */
export function SettingsRow({
  label,
  stacked = false,
  aside,
  labelId,
  children,
}: {
  label: ReactNode;
  stacked?: boolean;
  /** Shown at the right end of a stacked row's label line. */
  aside?: ReactNode;
  labelId?: string;
  children?: ReactNode;
}) {
  return (
    <div className={stacked ? 'settings-row settings-row-stacked' : 'settings-row'}>
      <div className="settings-row-label">
        <span id={labelId}>{label}</span>
        {aside ? <span className="settings-row-aside">{aside}</span> : null}
      </div>
      {children !== undefined ? <div className="settings-row-control">{children}</div> : null}
    </div>
  );
}
