// Test support: builders for each kind of record, with plain defaults a test overrides.
import type { Conversation, Favorite, FixedVersion, Message, ParkedItem } from './types';

export const conversationRecord = (id: string, extra: Partial<Conversation> = {}): Conversation => ({
  id,
  title: id,
  color: '',
  tags: [],
  pinned: false,
  aboveLine: true,
  draft: '',
  order: 1000,
  selectedFixedVersionId: null,
  createdAt: 1,
  updatedAt: 1,
  ...extra,
});

export const messageRecord = (id: string, conversationId: string, extra: Partial<Message> = {}): Message => ({
  id,
  conversationId,
  content: id,
  starred: false,
  order: 1000,
  createdAt: 1,
  updatedAt: 1,
  ...extra,
});

export const parkedRecord = (id: string, conversationId: string, extra: Partial<ParkedItem> = {}): ParkedItem => ({
  id,
  conversationId,
  content: id,
  title: '',
  pinned: false,
  order: 1000,
  createdAt: 1,
  updatedAt: 1,
  ...extra,
});

export const favoriteRecord = (id: string, extra: Partial<Favorite> = {}): Favorite => ({
  id,
  title: id,
  content: id,
  order: 1000,
  updatedAt: 1,
  ...extra,
});

export const fixedVersionRecord = (id: string, extra: Partial<FixedVersion> = {}): FixedVersion => ({
  id,
  name: id,
  content: id,
  order: 1000,
  updatedAt: 1,
  ...extra,
});
