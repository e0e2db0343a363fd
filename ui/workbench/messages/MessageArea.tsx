import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { ConfirmDialog } from '../../kit';
import { useVirtualRows } from '../sortable';
import { useWorkbench } from '../workbenchStore';
import { SortableMessageList } from './SortableMessageList';
import './messages.css';

// Repository failures of these actions are not shown to the user.
const ignore = () => undefined;
const actions = () => useWorkbench.getState();
const onToggleStar = (id: string) => void actions().toggleStarMessage(id).catch(ignore);
const onBackfill = (id: string) => void actions().backfillMessage(id).catch(ignore);
const onCopy = (id: string) => void actions().copyMessage(id).catch(ignore);
const onReorder = (ids: string[]) => void actions().reorderMessages(ids).catch(ignore);

// Close to a two-line card; real heights replace it once a card is drawn.
const ESTIMATED_CARD_HEIGHT = 110;
const estimateCardHeight = () => ESTIMATED_CARD_HEIGHT;
// The same spacing as the list's CSS gap and the area's top and bottom padding.
const CARD_GAP = 12;
const AREA_PADDING = 16;

export function MessageArea() {
  const activeId = useWorkbench((s) => s.activeId);
  const messages = useWorkbench((s) => s.messages);
  const messagesComplete = useWorkbench((s) => s.messagesComplete);
  const topHidden = useWorkbench((s) => s.settings.topHidden);
  const fullscreen = useWorkbench((s) => s.fullscreen);
  const highlightMessageId = useWorkbench((s) => s.highlightMessageId);
  const highlightQuery = useWorkbench((s) => s.highlightQuery);
  const pendingScroll = useWorkbench((s) => s.pendingScroll);
  const [confirmingId, setConfirmingId] = useState<string | null>(null);
  const areaRef = useRef<HTMLDivElement>(null);
  const draggingId = useRef<string | null>(null);
  // Only the cards in and near view are mounted; a long history costs no more than a short one.
  // The same key function while the list is the same: the rows' places are worked out again only when it changes.
  const getKey = useCallback((index: number) => messages[index]!.id, [messages]);
  const rows = useVirtualRows({
    count: messages.length,
    getKey,
    getScrollElement: () => areaRef.current,
    estimateSize: estimateCardHeight,
    gap: CARD_GAP,
    padding: AREA_PADDING,
    keptIndexes: () => (draggingId.current === null ? [] : [messages.findIndex((m) => m.id === draggingId.current)]),
    keepViewOnPrepend: true,
    startAtEnd: true,
  });

  // The newest message comes into view after a send, a switch or a layout change;
  // older messages arriving above the latest ones leave the view where it is.
  const shown = useRef({ activeId, messagesComplete });
  useLayoutEffect(() => {
    const filledIn = shown.current.activeId === activeId && !shown.current.messagesComplete && messagesComplete;
    shown.current = { activeId, messagesComplete };
    if (!filledIn && messages.length > 0) rows.scrollToEnd();
  }, [rows, activeId, messages.length, messagesComplete, topHidden, fullscreen]);

  // A search jump centres its card, mounting it first when it is out of view. It waits
  // for the whole history: the card may be older than the latest messages shown first.
  const pendingMessageId = pendingScroll && 'messageId' in pendingScroll ? pendingScroll.messageId : null;
  useEffect(() => {
    if (!pendingMessageId || !messagesComplete) return;
    const frame = requestAnimationFrame(() => {
      const index = useWorkbench.getState().messages.findIndex((m) => m.id === pendingMessageId);
      if (index >= 0) rows.scrollToIndex(index, { align: 'center' });
      actions().consumePendingScroll();
    });
    return () => cancelAnimationFrame(frame);
  }, [pendingScroll, pendingMessageId, messagesComplete, rows]);

  if (activeId === null) {
    return <div className="message-area-empty">选择或新建一个对话开始</div>;
  }
  if (messages.length === 0) {
    return <div className="message-area-empty">还没有已发送内容。在下方编辑并发送，将合并复制到剪贴板。</div>;
  }
  return (
    <div className="message-area" ref={areaRef}>
      <SortableMessageList
        messages={messages}
        highlightMessageId={highlightMessageId}
        highlightQuery={highlightQuery}
        onReorder={onReorder}
        onToggleStar={onToggleStar}
        onBackfill={onBackfill}
        onCopy={onCopy}
        onRequestDelete={setConfirmingId}
        virtualRows={rows}
        onDragging={(id) => (draggingId.current = id)}
      />
      {confirmingId !== null && (
        <ConfirmDialog
          title="删除消息"
          message="确定删除这条已发送内容？不可恢复。"
          confirmLabel="删除"
          onCancel={() => setConfirmingId(null)}
          onConfirm={() => {
            const id = confirmingId;
            setConfirmingId(null);
            void actions().deleteMessage(id).catch(ignore);
          }}
        />
      )}
    </div>
  );
}
