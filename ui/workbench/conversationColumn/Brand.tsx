import { APP_NAME, APP_TITLE } from '../../kit';

/** The product mark and name; the tooltip carries the version. */
export function Brand() {
  return (
    <div className="brand" title={APP_TITLE} aria-label={APP_TITLE} role="img">
      <img className="brand-logo" src="/favicon.svg" alt="" width={20} height={20} />
      <span className="brand-name" aria-hidden="true">
        {APP_NAME}
      </span>
    </div>
  );
}
