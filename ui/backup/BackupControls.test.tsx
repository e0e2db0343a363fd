import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../lib/testDeferred';
import { freshCurrentDatabase } from '../store/testDatabase';
import type { CorpusDatabase } from '../store';
import { useWorkbench } from '../workbench';
import { BackupControls } from './BackupControls';
import { writeFixture } from './corpusFixture';
import { NOT_JSON } from './corpusImport';

let db: CorpusDatabase;
const showToast = vi.fn();
const reloadAll = vi.fn(async () => {});

beforeEach(async () => {
  db = await freshCurrentDatabase();
  showToast.mockClear();
  reloadAll.mockReset().mockResolvedValue(undefined);
  useWorkbench.setState({ showToast, reloadAll });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** Captures what the page offers for download. */
function captureDownloads() {
  const downloads: { name: string; blob: Blob }[] = [];
  let lastBlob: Blob | undefined;
  URL.createObjectURL = vi.fn((blob: Blob) => {
    lastBlob = blob;
    return 'blob:test';
  });
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push({ name: this.download, blob: lastBlob! });
  });
  return downloads;
}

function choose(text: string) {
  const chooser = document.querySelector<HTMLInputElement>('input[type="file"]')!;
  Object.defineProperty(chooser, 'files', {
    configurable: true,
    value: [new File([text], 'corpus.json', { type: 'application/json' })],
  });
  fireEvent.change(chooser);
  return chooser;
}

describe('the export and import buttons', () => {
  it('asks for the format, closes at once and offers the file of that format', async () => {
    await writeFixture(db);
    const downloads = captureDownloads();
    render(<BackupControls />);

    fireEvent.click(screen.getByRole('button', { name: '导出' }));
    let dialog = screen.getByRole('dialog', { name: '选择导出格式' });
    expect(dialog.textContent).toContain('选择导出的文件格式：');
    expect(within(dialog).getAllByRole('button').map((b) => b.textContent)).toEqual(
      expect.arrayContaining(['JSON', 'Markdown', '取消']),
    );
    fireEvent.click(within(dialog).getByRole('button', { name: '取消' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(downloads).toEqual([]);

    fireEvent.click(screen.getByRole('button', { name: '导出' }));
    dialog = screen.getByRole('dialog', { name: '选择导出格式' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'JSON' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await waitFor(() => expect(downloads).toHaveLength(1));
    expect(downloads[0].name).toMatch(/^vesko-corpus-\d{4}-\d{2}-\d{2}\.json$/);
    expect(downloads[0].blob.type).toBe('application/json');
    expect(JSON.parse(await downloads[0].blob.text()).conversations).toHaveLength(4);

    fireEvent.click(screen.getByRole('button', { name: '导出' }));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Markdown' }));
    await waitFor(() => expect(downloads).toHaveLength(2));
    expect(downloads[1].name).toMatch(/^vesko-corpus-\d{4}-\d{2}-\d{2}\.md$/);
    expect(downloads[1].blob.type).toBe('text/markdown');
    expect(await downloads[1].blob.text()).toMatch(/^## 旧项目/);
  });

  it('opens the chooser for JSON files and shows that it works until the toast', async () => {
    render(<BackupControls />);
    const chooser = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(chooser.accept).toBe('.json,application/json');
    const opened = vi.spyOn(chooser, 'click').mockImplementation(() => {});
    fireEvent.click(screen.getByRole('button', { name: '导入' }));
    expect(opened).toHaveBeenCalled();

    const reload = deferred();
    reloadAll.mockImplementation(() => reload.promise);
    const text = JSON.stringify({
      schema: 'vesko-corpus',
      conversations: [{ id: 'c', title: 'imported', order: 1000 }],
      messages: [],
      parkedItems: [],
      fixedVersions: [],
    });
    choose(text);
    expect(chooser.value).toBe('');
    const busy = await screen.findByRole('button', { name: '导入中…' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    await waitFor(() => expect(reloadAll).toHaveBeenCalled());
    expect(showToast).not.toHaveBeenCalled();
    reload.resolve();
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('导入成功，合并 1 条记录', 'success'));
    expect(screen.getByRole('button', { name: '导入' })).toBeTruthy();
    expect((await db.conversations.get('c'))?.title).toBe('imported');

    // The same file once more imports it again.
    choose(text);
    await waitFor(() => expect(showToast).toHaveBeenCalledTimes(2));
  });

  it.each([
    ['the import', 'not json', NOT_JSON, false],
    ['the reload', JSON.stringify({ schema: 'vesko-corpus', conversations: [], messages: [], parkedItems: [], fixedVersions: [] }), '读取失败', true],
  ])('reports a failure of %s in an error toast', async (_name, text, message, reloads) => {
    reloadAll.mockRejectedValue(new Error('读取失败'));
    render(<BackupControls />);
    choose(text);
    await waitFor(() => expect(showToast).toHaveBeenCalledWith(message, 'error'));
    expect(reloadAll).toHaveBeenCalledTimes(reloads ? 1 : 0);
    expect(screen.getByRole('button', { name: '导入' })).toBeTruthy();
  });
});
