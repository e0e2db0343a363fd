// What the start screen says when the corpus database cannot be loaded.

interface NamedError {
  name?: unknown;
  message?: unknown;
  inner?: unknown;
}

// The database library wraps the browser's error; the inner one names the cause.
function causeName(error: unknown): string {
  const outer = (error ?? {}) as NamedError;
  const inner = (outer.inner ?? {}) as NamedError;
  const name = typeof inner.name === 'string' ? inner.name : outer.name;
  return typeof name === 'string' ? name : '';
}

const REASONS: Record<string, string> = {
  MissingAPIError: '此浏览器不提供本地数据库（IndexedDB）。',
  QuotaExceededError: '磁盘空间不足，无法保存数据。',
  VersionError: '本地数据来自更新的版本，请使用最新版本打开。',
  InvalidStateError: '浏览器不允许本页保存数据（例如无痕窗口或已禁用网站数据）。',
  SecurityError: '浏览器不允许本页保存数据（例如无痕窗口或已禁用网站数据）。',
};

/** The Chinese reason shown under the failure title, with the technical name for a report. */
export function startupFailureReason(error: unknown): string {
  const name = causeName(error);
  const reason = REASONS[name] ?? '本地数据库出现未知错误。';
  return name ? `${reason}（${name}）` : reason;
}

export const STARTUP_FAILURE_TITLE = '无法打开本地数据库';
