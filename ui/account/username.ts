// The display-name rule shared by the client and the profile dialog.

export const USERNAME_MAX_CODE_POINTS = 32;
export const USERNAME_EMPTY = '用户名不能为空';
export const USERNAME_CONTROL_CHARACTERS = '用户名不能包含控制字符';
export const USERNAME_TOO_LONG = `用户名长度不能超过 ${USERNAME_MAX_CODE_POINTS} 个字符`;
export const USERNAME_RULE_MESSAGES: readonly string[] = [USERNAME_EMPTY, USERNAME_CONTROL_CHARACTERS, USERNAME_TOO_LONG];

const CONTROL_CHARACTER = /[\u0000-\u001F\u007F-\u009F\u2028\u2029]/;

/**
 * The trimmed name, or an error with the rule it breaks. Control characters are
 * looked for before trimming, so a trailing newline is refused, not trimmed away.
 */
export function validateUsername(name: unknown): string {
  if (typeof name !== 'string') throw new Error(USERNAME_EMPTY);
  if (CONTROL_CHARACTER.test(name)) throw new Error(USERNAME_CONTROL_CHARACTERS);
  const trimmed = name.trim();
  if (trimmed === '') throw new Error(USERNAME_EMPTY);
  if ([...trimmed].length > USERNAME_MAX_CODE_POINTS) throw new Error(USERNAME_TOO_LONG);
  return trimmed;
}
