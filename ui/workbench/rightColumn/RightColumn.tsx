import { useState } from 'react';
import type { Favorite, ParkedItem } from '../../store';
import { Button, Icon, IconButton, ConfirmDialog } from '../../kit';
import { useWorkbench } from '../workbenchStore';
import { FavoriteActions, ParkedActions } from './cardActions';
import { ItemCard } from './ItemCard';
import { ItemDialog } from './ItemDialog';
import type { ItemDialogCase } from './itemDialogCase';
import { favoriteDeleteMessage } from './rules';
import { SortableList } from '../sortable';
import { submitItem } from './submitItem';
import { usePendingParkedScroll } from './usePendingParkedScroll';
import './rightColumn.css';

type Tab = 'parked' | 'favorites';

type PendingDelete = { kind: 'parked'; id: string } | { kind: 'favorite'; id: string; title: string };

interface RightColumnProps {
  /** Hides the column; absent in a drawer, where the column has no hide button. */
  onHide?: () => void;
}

/** Parked drafts of the active conversation and the favourites, under two tabs. */
export function RightColumn({ onHide }: RightColumnProps) {
  const parked = useWorkbench((s) => s.parked);
  const favorites = useWorkbench((s) => s.favorites);
  const activeId = useWorkbench((s) => s.activeId);
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  const [tab, setTab] = useState<Tab>('parked');
  const [dialog, setDialog] = useState<{ key: number; case: ItemDialogCase } | null>(null);
  const [pendingDelete, setPendingDelete] = useState<PendingDelete | null>(null);

  // An account switch closes whatever the column had open: it belonged to the other database.
  const [shownEpoch, setShownEpoch] = useState(dbEpoch);
  if (shownEpoch !== dbEpoch) {
    setShownEpoch(dbEpoch);
    setDialog(null);
    setPendingDelete(null);
  }

  const { highlightedId, cardRef } = usePendingParkedScroll(() => setTab('parked'));

  const open = (c: ItemDialogCase) => setDialog({ key: (dialog?.key ?? 0) + 1, case: c });
  const count = tab === 'parked' ? parked.length : favorites.length;

  function confirmDelete() {
    if (!pendingDelete) return;
    const store = useWorkbench.getState();
    const done = pendingDelete.kind === 'parked' ? store.deleteParked(pendingDelete.id) : store.deleteFavorite(pendingDelete.id);
    setPendingDelete(null);
    done.catch(() => undefined);
  }

  return (
    <div className="right-column">
      <header className="right-column-header">
        {onHide && <IconButton label="隐藏右栏" icon={<Icon name="panel-right-close" />} onClick={onHide} />}
        <nav className="right-column-tabs" aria-label="右栏内容切换" role="tablist">
          <TabButton label="挂起" selected={tab === 'parked'} onSelect={() => setTab('parked')} />
          <TabButton label="收藏" selected={tab === 'favorites'} onSelect={() => setTab('favorites')} />
        </nav>
        <span className="right-column-badge" aria-label={`共 ${count} 项`}>
          {count}
        </span>
      </header>
      <div className="right-column-body">
        {tab === 'parked' ? (
          <ParkedTab
            parked={parked}
            activeId={activeId}
            highlightedId={highlightedId}
            cardRef={cardRef}
            onNew={() => activeId && open({ kind: 'newParked', conversationId: activeId, dbEpoch })}
            onEdit={(item) => open({ kind: 'editParked', item, dbEpoch })}
            onDelete={(id) => setPendingDelete({ kind: 'parked', id })}
          />
        ) : (
          <FavoritesTab
            favorites={favorites}
            onNew={() => open({ kind: 'newFavorite', dbEpoch })}
            onEdit={(item) => open({ kind: 'editFavorite', item, dbEpoch })}
            onDelete={(f) => setPendingDelete({ kind: 'favorite', id: f.id, title: f.title })}
          />
        )}
      </div>
      {dialog && (
        <ItemDialog
          key={dialog.key}
          dialogCase={dialog.case}
          onSubmit={(fields) => submitItem(dialog.case, fields, useWorkbench.getState())}
          onClose={() => setDialog(null)}
        />
      )}
      {pendingDelete && (
        <ConfirmDialog
          title={pendingDelete.kind === 'parked' ? '删除挂起项' : '删除收藏'}
          message={
            pendingDelete.kind === 'parked'
              ? '确定删除这条挂起草稿？不可恢复。'
              : favoriteDeleteMessage(pendingDelete.title)
          }
          onConfirm={confirmDelete}
          onCancel={() => setPendingDelete(null)}
        />
      )}
    </div>
  );
}

function TabButton({ label, selected, onSelect }: { label: string; selected: boolean; onSelect(): void }) {
  return (
    <button
      type="button"
      role="tab"
      aria-selected={selected}
      className={selected ? 'right-column-tab selected' : 'right-column-tab'}
      onClick={onSelect}
    >
      {label}
    </button>
  );
}

function NewButton({ disabled, onClick }: { disabled?: boolean; onClick(): void }) {
  return (
    <Button variant="outline" size="sm" className="right-column-new" disabled={disabled} onClick={onClick}>
      <Icon name="plus" /> 新增
    </Button>
  );
}

interface ParkedTabProps {
  parked: readonly ParkedItem[];
  activeId: string | null;
  highlightedId: string | null;
  cardRef(id: string): (node: HTMLElement | null) => void;
  onNew(): void;
  onEdit(item: ParkedItem): void;
  onDelete(id: string): void;
}

function ParkedTab({ parked, activeId, highlightedId, cardRef, onNew, onEdit, onDelete }: ParkedTabProps) {
  const reorder = (ids: string[]) => useWorkbench.getState().reorderParked(ids).catch(() => undefined);
  return (
    <>
      <NewButton disabled={activeId === null} onClick={onNew} />
      {activeId === null ? (
        <p className="right-column-empty">选择对话后可新增挂起</p>
      ) : parked.length === 0 ? (
        <p className="right-column-empty">把不确定的灵感挂起在这里，稍后再决定。</p>
      ) : (
        <SortableList items={parked} className="item-list" onReorder={reorder}>
          {(item) => (
            <ItemCard
              key={item.id}
              id={item.id}
              title={item.title}
              content={item.content}
              pinned={item.pinned}
              highlighted={item.id === highlightedId}
              cardRef={cardRef(item.id)}
              onOpen={() => onEdit(item)}
              actions={<ParkedActions item={item} onDelete={() => onDelete(item.id)} />}
            />
          )}
        </SortableList>
      )}
    </>
  );
}

interface FavoritesTabProps {
  favorites: readonly Favorite[];
  onNew(): void;
  onEdit(item: Favorite): void;
  onDelete(item: Favorite): void;
}

function FavoritesTab({ favorites, onNew, onEdit, onDelete }: FavoritesTabProps) {
  const reorder = (ids: string[]) => useWorkbench.getState().reorderFavorites(ids).catch(() => undefined);
  return (
    <>
      <NewButton onClick={onNew} />
      {favorites.length === 0 ? (
        <p className="right-column-empty">收藏夹为空。新增常用内容，随取随用。</p>
      ) : (
        <SortableList items={favorites} className="item-list" onReorder={reorder}>
          {(item) => (
            <ItemCard
              key={item.id}
              id={item.id}
              title={item.title}
              content={item.content}
              onOpen={() => onEdit(item)}
              actions={<FavoriteActions item={item} onDelete={() => onDelete(item)} />}
            />
          )}
        </SortableList>
      )}
    </>
  );
}
