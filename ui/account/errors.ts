// The three failure kinds of the account client. Each carries the message the
// user is to see; callers tell them apart by kind, status and code.

export class AccountHttpError extends Error {
  readonly status: number;
  readonly code: string | null;

  constructor(message: string, status: number, code: string | null) {
    super(message);
    this.name = 'AccountHttpError';
    this.status = status;
    this.code = code;
  }
}

export const NETWORK_ERROR_MESSAGE = '网络异常，请稍后再试';

/** A POST that got no answer: no connection, time-out or abort. */
export class AccountNetworkError extends Error {
  constructor() {
    super(NETWORK_ERROR_MESSAGE);
    this.name = 'AccountNetworkError';
  }
}

export class WechatLoginRequestError extends Error {
  /** Repeating the same step may succeed. */
  readonly retryable: boolean;

  constructor(message: string, retryable: boolean) {
    super(message);
    this.name = 'WechatLoginRequestError';
    this.retryable = retryable;
  }
}

/** The message of any thrown value, empty when it has none. */
export function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'string') return failure;
  return '';
}
