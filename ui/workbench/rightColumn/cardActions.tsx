import type { Favorite, ParkedItem } from '../../store';
import { Icon, IconButton } from '../../kit';
import { copyFailureMessage, copyText } from '../send';
import { useWorkbench } from '../workbenchStore';

export const FAVORITE_COPIED = '已复制收藏正文';

// Card actions report nothing when they fail; the list simply stays as it was.
const quietly = (run: Promise<unknown>) => void run.catch(() => undefined);

export function ParkedActions({ item, onDelete }: { item: ParkedItem; onDelete(): void }) {
  const store = useWorkbench.getState;
  return (
    <>
      <IconButton
        label={item.pinned ? '取消置顶' : '置顶'}
        icon={<Icon name={item.pinned ? 'pin-off' : 'pin'} />}
        active={item.pinned}
        onClick={() => quietly(store().togglePinParked(item.id))}
      />
      <IconButton
        label="回填到输入框"
        icon={<Icon name="corner-down-left" />}
        onClick={() => quietly(store().backfillParked(item.id))}
      />
      <IconButton label="转为发送" icon={<Icon name="send" />} onClick={() => quietly(store().convertParkedToSend(item.id))} />
      <IconButton label="删除" icon={<Icon name="trash-2" />} danger onClick={onDelete} />
    </>
  );
}

export async function copyFavorite(content: string): Promise<void> {
  const { showToast } = useWorkbench.getState();
  try {
    await copyText(content);
  } catch (error) {
    showToast(copyFailureMessage(error), 'error');
    return;
  }
  showToast(FAVORITE_COPIED, 'success');
}

export function FavoriteActions({ item, onDelete }: { item: Favorite; onDelete(): void }) {
  return (
    <>
      <IconButton label="复制正文" icon={<Icon name="copy" />} onClick={() => void copyFavorite(item.content)} />
      <IconButton label="删除" icon={<Icon name="trash-2" />} danger onClick={onDelete} />
    </>
  );
}
