import { describe, expect, it } from 'vitest';
import { hitArray, scanCorpus, searchCorpus, type FoundHits } from './searchCorpus';

const conversations = [
  { id: 'c1', title: 'Alpha project' },
  { id: 'c2', title: 'Beta notes' },
  { id: 'c3', title: 'Alpha archive', archived: true },
];
const messages = [
  { id: 'm2', conversationId: 'c2', content: 'xALPHAx in beta' },
  { id: 'm1', conversationId: 'c1', content: 'alpha first message' },
  { id: 'm3', conversationId: 'c3', content: 'alpha in an archived one' },
  { id: 'm4', conversationId: 'gone', content: 'alpha of a deleted one' },
  { id: 'm5', conversationId: 'c1', content: 'nothing here' },
];
const parked = [
  { id: 'p1', conversationId: 'c1', content: 'parked alpha' },
  { id: 'p2', conversationId: 'c3', content: 'parked alpha, archived' },
];

const brief = (hits: ReturnType<typeof searchCorpus>) =>
  hits.map((h) => `${h.kind}:${h.messageId ?? h.parkedId ?? h.conversationId}:${h.conversationTitle}`);

describe('searchCorpus', () => {
  it('lists titles, then messages, then parked items, each in the order given', () => {
    expect(brief(searchCorpus('  ALPHA ', conversations, messages, parked))).toEqual([
      'conversation:c1:Alpha project',
      'message:m2:Beta notes',
      'message:m1:Alpha project',
      'message:m4:（已删除对话）',
      'parked:p1:Alpha project',
    ]);
  });

  it('finds texts of an archived conversation once it is restored', () => {
    const restored = conversations.map((c) => ({ ...c, archived: false }));
    expect(brief(searchCorpus('archive', restored, messages, parked))).toEqual([
      'conversation:c3:Alpha archive',
      'message:m3:Alpha archive',
      'parked:p2:Alpha archive',
    ]);
    expect(searchCorpus('archive', conversations, messages, parked)).toEqual([]);
  });

  it('keeps the whole text as snippet and the ids of the hit', () => {
    const [hit] = searchCorpus('beta', conversations, messages.slice(0, 1), []).slice(1);
    expect(hit).toEqual({
      kind: 'message',
      conversationId: 'c2',
      conversationTitle: 'Beta notes',
      snippet: 'xALPHAx in beta',
      messageId: 'm2',
    });
  });

  it.each(['', '   '])('gives no hits for the blank text %j', (text) => {
    expect(searchCorpus(text, conversations, messages, parked)).toEqual([]);
  });
});

describe('scanCorpus after an earlier search', () => {
  // Enough texts for the scan to pause a few times; some conversations archived.
  const many = Array.from({ length: 1500 }, (_, i) => ({
    id: `t${String(i).padStart(4, '0')}`,
    conversationId: `c${i % 4}`,
    content: `${i % 3 === 0 ? 'Alpha' : 'alps'} ${i % 7 === 0 ? 'ALPHABET' : ''} ${i}`,
  }));
  const folders = [
    { id: 'c0', title: 'alpha zero' },
    { id: 'c1', title: 'alphabet one' },
    { id: 'c2', title: 'two', archived: true },
  ];
  const [texts, parkedTexts] = [many.slice(0, 1200), many.slice(1200)];
  /** The earlier search for `query`, paused after `steps` slices (or finished). */
  function earlierSearch(query: string, steps: number): FoundHits {
    const scan = scanCorpus(query, folders, texts, parkedTexts);
    let step = scan.next();
    for (let n = 0; n < steps && !step.done; n += 1) step = scan.next();
    return step.value;
  }
  const finish = (scan: Generator<FoundHits, FoundHits, void>) => {
    for (;;) {
      const step = scan.next();
      if (step.done) return hitArray(step.value);
    }
  };

  it.each([
    ['alp', 'alpha', 0],
    ['alp', 'alpha', 2],
    ['alp', 'alpha', 99],
    ['lph', 'alphabet', 3],
    ['alpha', 'alp', 2],
    ['beta', 'alphabet', 99],
  ])('an earlier search for %j (%i slices run) gives a search for %j the same hits as a fresh one', (first, then, steps) => {
    const earlier = earlierSearch(first, steps);
    expect(finish(scanCorpus(then, folders, texts, parkedTexts, earlier))).toEqual(searchCorpus(then, folders, texts, parkedTexts));
  });

  it('gives the same hits when the earlier search goes on and finds more while this one pauses', () => {
    const earlierScan = scanCorpus('alp', folders, texts, parkedTexts);
    earlierScan.next();
    const later = scanCorpus('alpha', folders, texts, parkedTexts, earlierScan.next().value);
    later.next();
    while (!earlierScan.next().done);
    expect(finish(later)).toEqual(searchCorpus('alpha', folders, texts, parkedTexts));
  });

  it('narrows from a search itself narrowed and paused, and ignores one over other texts', () => {
    const middle = scanCorpus('lpha', folders, texts, parkedTexts, earlierSearch('lp', 1));
    // Paused while it tests the earlier hits.
    const narrowed = middle.next().value;
    const fresh = searchCorpus('alphabet', folders, texts, parkedTexts);
    expect(finish(scanCorpus('alphabet', folders, texts, parkedTexts, narrowed))).toEqual(fresh);
    const otherTexts = earlierSearch('alp', 99);
    expect(finish(scanCorpus('alphabet', folders, texts.slice(), parkedTexts, otherTexts))).toEqual(fresh);
  });
});
