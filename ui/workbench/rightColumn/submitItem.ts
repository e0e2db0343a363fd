import type { WorkbenchState } from '../workbenchStore';
import { editDialogRefusal, type ItemDialogCase } from './itemDialogCase';
import type { ItemFields } from './ItemDialog';

type Actions = Pick<
  WorkbenchState,
  'dbEpoch' | 'activeId' | 'createParked' | 'createFavorite' | 'editParked' | 'updateFavorite'
>;

/** What the item dialog's submit does for its case; fails with the message for its error line. */
export async function submitItem(c: ItemDialogCase, fields: ItemFields, store: Actions): Promise<void> {
  const refusal = editDialogRefusal(c, store);
  if (refusal) throw new Error(refusal);
  switch (c.kind) {
    case 'newParked':
      return store.createParked({ conversationId: c.conversationId, dbEpoch: c.dbEpoch, ...fields });
    case 'newFavorite':
      return store.createFavorite(fields.title, fields.content, c.dbEpoch);
    case 'editParked':
      return store.editParked(c.item.id, fields.content, {
        title: fields.title,
        conversationId: c.item.conversationId,
        dbEpoch: c.dbEpoch,
      });
    case 'editFavorite':
      return store.updateFavorite(c.item.id, { title: fields.title, content: fields.content });
  }
}
