// What the account service hands back. The store keeps the whole user object,
// so fields the service adds travel along unchanged.

export interface AccountUser {
  id: string;
  centralUserId: string;
  phone?: string;
  email?: string;
  nickname?: string;
  [extra: string]: unknown;
}

export interface AccountSession {
  token: string;
  user: AccountUser;
}

export interface WechatQrTicket {
  iframeUrl: string;
  pollToken: string;
  /** Milliseconds since the epoch when the code stops working. */
  expiresAt: number;
}

export type WechatQrStatus = { status: 'pending' } | { status: 'complete'; accessToken: string };
