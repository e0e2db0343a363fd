import { useMemo, useRef, useState, type ReactNode } from 'react';
import { ConfirmDialog, Icon, IconButton, PopoverMenu, type PopoverAnchor, type PopoverMenuItem } from '../../kit';
import type { Conversation } from '../../store';
import { groupOpenConversations, type Grouping } from '../conversationRules';
import { ListUnderSearch, SearchBox, useSearchBox } from '../search';
import { useWorkbench } from '../workbenchStore';
import { Brand } from './Brand';
import { ConversationRow, type ConversationRowActions } from './ConversationRow';
import { renamedTitle } from './renameRule';
import { SortableConversationList, type RowPlace } from './SortableConversationList';
import './conversationColumn.css';

export const EMPTY_LIST_TEXT = '暂无对话，点击下方新建';

/** The delete confirmation's text; the title is isolated so its own text direction stays inside it. */
export function deleteMessage(title: string) {
  return (
    <>
      永久删除「<bdi>{title}</bdi>」及其草稿、消息和挂起内容？本地内容立即删除，云端副本将同时删除；离线时会在联网后重试，不可恢复。若只想隐藏，请使用归档。
    </>
  );
}

// Failures of these actions are not shown: only archive and delete report theirs.
const ignore = () => undefined;
const actions = () => useWorkbench.getState();

export interface ConversationColumnProps {
  /** Hides the column; absent in a drawer, where the column has no hide button. */
  onHide?: () => void;
  onOpenSettings?: () => void;
  /** After a conversation or a search hit was chosen (a drawer closes then). */
  onChosen?: () => void;
  /** A row above the toolbar (the account footer), given by the window. */
  footer?: ReactNode;
}

/** The left column: brand, search, the conversation list split by the focus line, a footer slot, the toolbar. */
export function ConversationColumn({ onHide, onOpenSettings, onChosen, footer }: ConversationColumnProps = {}) {
  const conversations = useWorkbench((s) => s.conversations);
  const activeId = useWorkbench((s) => s.activeId);
  const grouping = useMemo(() => groupOpenConversations(conversations), [conversations]);
  const byId = useMemo(() => new Map(conversations.map((c) => [c.id, c])), [conversations]);

  const [editingId, setEditingId] = useState<string | null>(null);
  const [pickerId, setPickerId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ id: string; anchor: PopoverAnchor } | null>(null);
  const [deleting, setDeleting] = useState<Conversation | null>(null);
  const searchBox = useSearchBox();
  // Kept as state: the list below needs the box once it exists, and a ref would not redraw it.
  const [scrollBox, setScrollBox] = useState<HTMLDivElement | null>(null);

  const menuItems = (id: string): PopoverMenuItem[] => [
    { key: 'rename', label: '重命名', onSelect: () => setEditingId(id) },
    { key: 'color', label: '颜色…', onSelect: () => setPickerId((open) => (open === id ? null : id)) },
    { key: 'up', label: '上移', onSelect: () => void actions().moveConversation(id, 'up').catch(ignore) },
    { key: 'down', label: '下移', onSelect: () => void actions().moveConversation(id, 'down').catch(ignore) },
    {
      key: 'archive',
      label: '归档',
      onSelect: () =>
        void actions()
          .setConversationArchived(id, true)
          .catch(() => actions().showToast('归档失败，请重试', 'error')),
    },
    { key: 'delete', label: '删除', danger: true, onSelect: () => setDeleting(byId.get(id) ?? null) },
  ];

  // The rows' callbacks stay the same from drawing to drawing, so an unchanged row is not drawn again.
  const chosen = useRef(onChosen);
  chosen.current = onChosen;
  const rowActions = useMemo<ConversationRowActions>(
    () => ({
      select(id) {
        void actions().selectConversation(id).catch(ignore);
        chosen.current?.();
      },
      startRename: (id) => setEditingId(id),
      commitRename(id, text, oldTitle) {
        setEditingId(null);
        const title = renamedTitle(text, oldTitle);
        if (title !== null) void actions().renameConversation(id, title).catch(ignore);
      },
      cancelRename: () => setEditingId(null),
      // A second press on the same "更多操作" button closes its menu.
      openMenu: (id, anchor) =>
        setMenu((open) =>
          open?.id === id && 'element' in anchor && 'element' in open.anchor ? null : { id, anchor },
        ),
      pickColor(id, key) {
        setPickerId(null);
        void actions().setConversationColor(id, key).catch(ignore);
      },
    }),
    [],
  );

  const renderRow = (id: string, place: RowPlace) => (
    <ConversationRow
      key={id}
      place={place}
      conversation={byId.get(id)!}
      active={id === activeId}
      editing={id === editingId}
      pickerOpen={id === pickerId}
      menuOpen={menu?.id === id}
      actions={rowActions}
    />
  );

  const onRegroup = ({ above, below }: Grouping) => void actions().reorderConversations(above, below).catch(ignore);

  const confirmDelete = () => {
    const target = deleting;
    setDeleting(null);
    if (!target) return;
    actions()
      .deleteConversation(target.id)
      .catch(() => actions().showToast('删除失败，请重试', 'error'));
  };

  const empty = grouping.above.length + grouping.below.length === 0;
  return (
    <nav className="conversation-column" aria-label="对话列表">
      <header className="conversation-column-header">
        <Brand />
        {onHide && (
          <IconButton className="conversation-column-hide" label="隐藏左栏" icon={<Icon name="panel-left-close" />} onClick={onHide} />
        )}
      </header>
      {searchBox.open && <SearchBox inputRef={searchBox.inputRef} onClose={searchBox.close} />}
      <ListUnderSearch onChosen={onChosen}>
        <div className="conversation-list-scroll" ref={setScrollBox}>
          {empty ? (
            <p className="conversation-empty">{EMPTY_LIST_TEXT}</p>
          ) : (
            <SortableConversationList
              grouping={grouping}
              renderRow={renderRow}
              onRegroup={onRegroup}
              scrollElement={scrollBox}
              keptIds={[editingId, pickerId, menu?.id ?? null]}
              activeId={activeId}
            />
          )}
        </div>
      </ListUnderSearch>
      {footer}
      <footer className="conversation-toolbar">
        <IconButton
          label="新建"
          icon={<Icon name="plus" />}
          onClick={() => void actions().createConversation().catch(ignore)}
        />
        <IconButton label="搜索" icon={<Icon name="search" />} active={searchBox.open} onClick={searchBox.toggle} />
        <IconButton label="设置" icon={<Icon name="settings" />} onClick={onOpenSettings} />
      </footer>
      <PopoverMenu
        anchor={menu?.anchor ?? null}
        items={menu ? menuItems(menu.id) : []}
        onClose={() => setMenu(null)}
        label="对话操作"
        minWidth="9rem"
      />
      {deleting && (
        <ConfirmDialog
          title="删除对话"
          message={deleteMessage(deleting.title ?? '')}
          confirmLabel="永久删除"
          onConfirm={confirmDelete}
          onCancel={() => setDeleting(null)}
        />
      )}
    </nav>
  );
}
