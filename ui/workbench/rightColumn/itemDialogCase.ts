// The four uses of the item dialog: what it shows and what a submit checks first.
import type { Favorite, ParkedItem } from '../../store';
import { ACCOUNT_SWITCHED_EDIT, CONVERSATION_SWITCHED_EDIT } from './messages';

export type ItemDialogCase =
  | { kind: 'newParked'; conversationId: string; dbEpoch: number }
  | { kind: 'newFavorite'; dbEpoch: number }
  | { kind: 'editParked'; item: ParkedItem; dbEpoch: number }
  | { kind: 'editFavorite'; item: Favorite; dbEpoch: number };

const HEADINGS: Record<ItemDialogCase['kind'], string> = {
  newParked: '新增挂起',
  newFavorite: '新增收藏',
  editParked: '编辑挂起',
  editFavorite: '编辑收藏',
};

export function itemDialogHeading(c: ItemDialogCase): string {
  return HEADINGS[c.kind];
}

export function itemDialogSubmitLabel(c: ItemDialogCase): string {
  return c.kind === 'newParked' || c.kind === 'newFavorite' ? '创建' : '保存';
}

export function itemDialogInitialFields(c: ItemDialogCase): { title: string; content: string } {
  if (c.kind === 'editParked' || c.kind === 'editFavorite') {
    return { title: c.item.title ?? '', content: c.item.content };
  }
  return { title: '', content: '' };
}

/** The dialog's own check of an edit before it calls the store. */
export function editDialogRefusal(c: ItemDialogCase, now: { dbEpoch: number; activeId: string | null }): string | null {
  if (c.kind !== 'editParked' && c.kind !== 'editFavorite') return null;
  if (now.dbEpoch !== c.dbEpoch) return ACCOUNT_SWITCHED_EDIT;
  if (c.kind === 'editParked' && now.activeId !== c.item.conversationId) return CONVERSATION_SWITCHED_EDIT;
  return null;
}
