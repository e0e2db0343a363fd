// Test support: the small corpus of every kind of record, and its Markdown export.
export { API_KEY, FIXTURE_RECORD_COUNT, writeFixture } from '../store/testCorpus';

/** The fixture as the Markdown export writes it. */
export const FIXTURE_MARKDOWN = [
  '## 旧项目',
  '',
  '旧消息',
  '',
  '## 主线',
  '',
  '第一条',
  '',
  '---',
  '',
  '第二条',
  '',
  '### 挂起',
  '',
  '挂起一',
  '',
  '---',
  '',
  '挂起二',
  '',
  '## ',
  '',
  '## 未来',
].join('\n');
