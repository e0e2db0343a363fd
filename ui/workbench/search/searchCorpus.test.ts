import { describe, expect, it } from 'vitest';
import { searchCorpus } from './searchCorpus';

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
