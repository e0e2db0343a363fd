// The recovery status an account operation's failure carries: whether the
// previous database came back, a newer operation took over, or nothing is usable.

export type RecoveryStatus = 'superseded' | 'restored' | 'unrecoverable';

export const OPERATION_SUPERSEDED = '账号操作已被更新请求取代';
export const SWITCH_SUPERSEDED = '账号切换已被更新请求取代';

type Tagged = Error & { accountDbRecoveryStatus?: RecoveryStatus };

export function tagRecovery(failure: unknown, status: RecoveryStatus): Error {
  let error: Tagged;
  if (failure instanceof Error) error = failure;
  else error = new Error(failure === undefined || failure === null ? '数据库切换失败' : String(failure));
  try {
    error.accountDbRecoveryStatus = status;
    if (error.accountDbRecoveryStatus === status) return error;
  } catch {
    // A frozen error refuses the field; a copy with its message carries it.
  }
  const copy: Tagged = new Error(error.message);
  copy.accountDbRecoveryStatus = status;
  return copy;
}

export function recoveryStatusOf(failure: unknown): RecoveryStatus {
  const status = (failure as Tagged | null)?.accountDbRecoveryStatus;
  return status === 'superseded' || status === 'restored' ? status : 'unrecoverable';
}

export function superseded(message = OPERATION_SUPERSEDED): Error {
  return tagRecovery(new Error(message), 'superseded');
}
