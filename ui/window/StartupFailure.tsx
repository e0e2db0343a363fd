import { Button } from '../kit';
import { STARTUP_FAILURE_TITLE, startupFailureReason } from './startupFailure';

/** Shown instead of the loading text when the workbench could not load its database. */
export function StartupFailure({ error, onRetry }: { error: unknown; onRetry(): void }) {
  return (
    <div className="loading-screen startup-failure" role="alert">
      <p className="startup-failure-title">{STARTUP_FAILURE_TITLE}</p>
      <p className="startup-failure-reason">{startupFailureReason(error)}</p>
      <Button variant="primary" onClick={onRetry}>
        重试
      </Button>
    </div>
  );
}
