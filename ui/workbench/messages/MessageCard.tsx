import { useMemo, useState, type CSSProperties, type MouseEvent } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { ChevronDown, ChevronUp, Copy, GripVertical, Star, Trash2, Undo2 } from 'lucide-react';
import type { Message } from '../../store';
import { MarkedText } from '../search';
import { formatTimestamp } from './formatTimestamp';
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

export function MessageCard({ message, highlighted, highlightQuery, ...actions }: MessageCardProps) {
  const sortable = useSortable({ id: message.id });
  const style: CSSProperties = {
    transform: CSS.Translate.toString(sortable.transform),
    transition: sortable.transition,
  };
  const className = ['message-card', highlighted && 'highlighted', sortable.isDragging && 'dragging']
    .filter(Boolean)
    .join(' ');

  return (
    <article ref={sortable.setNodeRef} style={style} className={className} data-message-id={message.id}>
      <div className="message-card-top">
        <button
          type="button"
          ref={sortable.setActivatorNodeRef}
          className="icon-btn message-drag-handle"
          title="拖拽排序"
          aria-label="拖拽排序"
          {...sortable.attributes}
          {...sortable.listeners}
        >
          <GripVertical />
        </button>
        {highlighted ? (
          <div className="message-plain">
            <MarkedText text={message.content} query={highlightQuery} />
          </div>
        ) : (
          <MessageText content={message.content} />
        )}
      </div>
      <div className="message-card-bottom">
        <time className="message-time" dateTime={new Date(message.createdAt).toISOString()}>
          {formatTimestamp(message.createdAt)}
        </time>
        <MessageButtons message={message} {...actions} />
      </div>
    </article>
  );
}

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
            收起 <ChevronUp aria-hidden />
          </>
        ) : (
          <>
            展开 <ChevronDown aria-hidden />
          </>
        )}
      </button>
    </div>
  );
}

function MessageButtons({ message, onToggleStar, onBackfill, onCopy, onRequestDelete }: MessageCardActions & { message: Message }) {
  const starLabel = message.starred ? '取消收藏' : '收藏';
  return (
    <div className="message-buttons">
      <button
        type="button"
        className={`icon-btn${message.starred ? ' starred' : ''}`}
        title={starLabel}
        aria-label={starLabel}
        onClick={() => onToggleStar(message.id)}
      >
        <Star fill={message.starred ? 'currentColor' : 'none'} />
      </button>
      <button
        type="button"
        className="icon-btn"
        title="回填到输入框"
        aria-label="回填到输入框"
        onClick={() => onBackfill(message.id)}
      >
        <Undo2 />
      </button>
      <button
        type="button"
        className="icon-btn"
        title="复制（含固定内容）"
        aria-label="复制（含固定内容）"
        onClick={() => onCopy(message.id)}
      >
        <Copy />
      </button>
      <button
        type="button"
        className="icon-btn icon-btn-danger"
        title="删除"
        aria-label="删除"
        onClick={() => onRequestDelete(message.id)}
      >
        <Trash2 />
      </button>
    </div>
  );
}
