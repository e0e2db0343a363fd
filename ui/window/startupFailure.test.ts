import { Dexie } from 'dexie';
import { describe, expect, it } from 'vitest';
import { startupFailureReason } from './startupFailure';

describe('startupFailureReason', () => {
  it.each<[string, unknown, string]>([
    [
      'a refused open, wrapped by the database library',
      new Dexie.OpenFailedError(new DOMException('denied', 'InvalidStateError')),
      '浏览器不允许本页保存数据（例如无痕窗口或已禁用网站数据）。（InvalidStateError）',
    ],
    ['a newer schema', new DOMException('newer', 'VersionError'), '本地数据来自更新的版本，请使用最新版本打开。（VersionError）'],
    ['a full disk', new DOMException('full', 'QuotaExceededError'), '磁盘空间不足，无法保存数据。（QuotaExceededError）'],
    ['no IndexedDB', new Dexie.MissingAPIError(), '此浏览器不提供本地数据库（IndexedDB）。（MissingAPIError）'],
    ['anything else', new TypeError('x'), '本地数据库出现未知错误。（TypeError）'],
    ['a thrown non-error', 'boom', '本地数据库出现未知错误。'],
  ])('%s', (_name, error, reason) => {
    expect(startupFailureReason(error)).toBe(reason);
  });
});
