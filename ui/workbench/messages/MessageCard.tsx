import { memo, useMemo, useState, type MouseEvent } from 'react';
import type { Message } from '../../store';
import { Icon, IconButton } from '../../kit';
import { DragHandle, useSortableCard } from '../sortable';
import { MarkedText } from '../search';
import { formatTimestamp, machineTimestamp } from './formatTimestamp';
import { MarkdownView } from './MarkdownView';
import { messagePreview } from './messagePreview';

export interface MessageCardActions {
  onToggleStar(id: string): void;
  onBackfill(id: string): void;
  onCopy(id: string): void;
  /** Asks for confirmation; the caller deletes once the user agrees. */
  onRequestDelete(id: string): void;
}

interface MessageCardProps extends MessageCardActions {
  message: Message;
  /** The card is the current search hit: shown as marked plain text. */
  highlighted: boolean;
  highlightQuery: string;
}

/**
 * A card is drawn again only when what it shows changed: a list read back from
 * the database brings new record objects for unchanged messages too.
 */
export const MessageCard = memo(MessageCardView, sameCardProps);

function sameCardProps<P extends { message: Message }>(before: P, after: P): boolean {
  const keys = Object.keys(after) as (keyof P)[];
  return sameMessageShown(before.message, after.message) && keys.every((key) => key === 'message' || before[key] === after[key]);
}

function sameMessageShown(a: Message, b: Message): boolean {
  return a === b || (a.id === b.id && a.content === b.content && a.starred === b.starred && a.createdAt === b.createdAt);
}

function MessageCardView({ message, highlighted, highlightQuery, ...actions }: MessageCardProps) {
  // The sortable state changes for every card when the list changes; only this
  // frame and its grip follow it, the body below is drawn again only when it changed.
  const { sortable, style } = useSortableCard(message.id);
  const className = ['message-card', highlighted && 'highlighted', sortable.isDragging && 'dragging']
    .filter(Boolean)
    .join(' ');

  return (
    <article ref={sortable.setNodeRef} style={style} className={className} data-message-id={message.id}>
      <div className="message-card-top">
        <DragHandle sortable={sortable} className="message-drag-handle" />
        <MessageBody message={message} highlighted={highlighted} highlightQuery={highlightQuery} />
      </div>
      <MessageFooter message={message} {...actions} />
    </article>
  );
}

const MessageBody = memo(function MessageBody({
  message,
  highlighted,
  highlightQuery,
}: Pick<MessageCardProps, 'message' | 'highlighted' | 'highlightQuery'>) {
  // A record from sync or import may lack its text: it shows as empty, never breaks the list.
  const content = typeof message.content === 'string' ? message.content : '';
  return highlighted ? (
    <div className="message-plain">
      <MarkedText text={content} query={highlightQuery} />
    </div>
  ) : (
    <MessageText content={content} />
  );
}, sameCardProps);

const MessageFooter = memo(function MessageFooter({ message, ...actions }: MessageCardActions & { message: Message }) {
  return (
    <div className="message-card-bottom">
      <time className="message-time" dateTime={machineTimestamp(message.createdAt)}>
        {formatTimestamp(message.createdAt)}
      </time>
      <MessageButtons message={message} {...actions} />
    </div>
  );
}, sameCardProps);

function MessageText({ content }: { content: string }) {
  const preview = useMemo(() => messagePreview(content), [content]);
  const [expanded, setExpanded] = useState(false);

  if (!preview.truncated) {
    return (
      <div className="message-text">
        <MarkdownView source={content} />
      </div>
    );
  }

  const toggle = (event: MouseEvent) => {
    // Following a link or finishing a text selection is not a request to fold.
    if ((event.target as Element).closest('a')) return;
    if (window.getSelection()?.toString()) return;
    setExpanded((value) => !value);
  };

  return (
    <div className="message-text message-text-toggle" onClick={toggle}>
      {expanded ? (
        <MarkdownView source={content} />
      ) : preview.mode === 'heading' ? (
        <MarkdownView source={preview.text} />
      ) : (
        <div className="message-preview-lines">{preview.text}</div>
      )}
      <button type="button" className="message-expand" aria-expanded={expanded}>
        {expanded ? (
          <>
            收起 <Icon name="chevron-up" />
          </>
        ) : (
          <>
            展开 <Icon name="chevron-down" />
          </>
        )}
      </button>
    </div>
  );
}

function MessageButtons({ message, onToggleStar, onBackfill, onCopy, onRequestDelete }: MessageCardActions & { message: Message }) {
  return (
    <div className="message-buttons">
      <IconButton
        label={message.starred ? '取消收藏' : '收藏'}
        icon={<Icon name="star" filled={message.starred} />}
        className={message.starred ? 'starred' : undefined}
        onClick={() => onToggleStar(message.id)}
      />
      <IconButton label="回填到输入框" icon={<Icon name="undo-2" />} onClick={() => onBackfill(message.id)} />
      <IconButton label="复制（含固定内容）" icon={<Icon name="copy" />} onClick={() => onCopy(message.id)} />
      <IconButton label="删除" icon={<Icon name="trash-2" />} danger onClick={() => onRequestDelete(message.id)} />
    </div>
  );
}
