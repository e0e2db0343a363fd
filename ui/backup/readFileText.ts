export const READ_FAILED = '读取文件失败';
/** Larger files would exhaust the page's memory while being read and parsed. */
export const MAX_IMPORT_BYTES = 256 * 1024 * 1024;
export const TOO_LARGE = '文件过大（超过 256 MB），无法导入';

/** The text of a chosen file; a file that cannot be read fails with "读取文件失败". */
export async function readFileText(file: Blob): Promise<string> {
  if (file.size > MAX_IMPORT_BYTES) throw new Error(TOO_LARGE);
  try {
    return await file.text();
  } catch {
    throw new Error(READ_FAILED);
  }
}
