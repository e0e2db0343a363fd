import type { AccountUser } from './types';

/** What the footer calls the user: the display name, else the phone, else the e-mail. */
export function accountLabel(user: AccountUser): string {
  const nickname = typeof user.nickname === 'string' ? user.nickname.trim() : '';
  return nickname || user.phone || user.email || '用户';
}

/** The avatar's letter: the label's first character (a whole code point). */
export function avatarLetter(label: string): string {
  return [...label][0] ?? '·';
}
