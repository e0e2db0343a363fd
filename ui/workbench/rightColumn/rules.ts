// The rules of the parked-item and favourite actions, apart from the store, so
// each refusal can be checked on plain values.
import type { Favorite, ParkedItem } from '../../store';
import {
  ACCOUNT_SWITCHED_CREATE,
  CONTENT_EMPTY,
  CONVERSATION_SWITCHED_CREATE,
} from './messages';

/** What every action of the column looks at before it writes. */
export interface ColumnGate {
  ready: boolean;
  /** A database switch is in progress. */
  switching: boolean;
  dbEpoch: number;
  activeId: string | null;
}

export interface CreateParkedContext {
  conversationId: string;
  dbEpoch: number;
  title: string;
  content: string;
}

/** Why `createParked` must fail, or null when it may create. */
export function createParkedRefusal(gate: ColumnGate, ctx: CreateParkedContext): string | null {
  if (!gate.ready || gate.switching || gate.dbEpoch !== ctx.dbEpoch) return ACCOUNT_SWITCHED_CREATE;
  if (gate.activeId !== ctx.conversationId) return CONVERSATION_SWITCHED_CREATE;
  if (ctx.content.trim() === '') return CONTENT_EMPTY;
  return null;
}

/** Why `createFavorite` must fail, or null when it may create. */
export function createFavoriteRefusal(gate: ColumnGate, epoch: number): string | null {
  return !gate.ready || gate.switching || gate.dbEpoch !== epoch ? ACCOUNT_SWITCHED_CREATE : null;
}

/**
 * Whether an edit of a parked item may go ahead: the store is loaded, nothing
 * switched since the context was noted, the conversation exists and is active,
 * and the item is on screen.
 */
export function mayEditParked(
  gate: ColumnGate,
  state: { conversationIds: readonly string[]; parked: readonly ParkedItem[] },
  id: string,
  epoch: number,
  conversationId: string | null,
): boolean {
  return (
    gate.ready &&
    !gate.switching &&
    gate.dbEpoch === epoch &&
    conversationId !== null &&
    state.conversationIds.includes(conversationId) &&
    gate.activeId === conversationId &&
    state.parked.some((p) => p.id === id)
  );
}

/** Card actions (title, delete, pin, reorder) need a loaded store and an open conversation. */
export function mayChangeParked(gate: ColumnGate): boolean {
  return gate.ready && !gate.switching && gate.activeId !== null;
}

export function mayChangeFavorites(gate: ColumnGate): boolean {
  return gate.ready && !gate.switching;
}

/** The favourites in the given order; ids the store does not know are skipped. */
export function favoritesInOrder(favorites: readonly Favorite[], ids: readonly string[]): Favorite[] {
  const byId = new Map(favorites.map((f) => [f.id, f]));
  return ids.flatMap((id) => {
    const found = byId.get(id);
    return found ? [found] : [];
  });
}

/** The question asked before a favourite is deleted. */
export function favoriteDeleteMessage(title: string): string {
  return `确定从收藏夹删除「${title.trim() || '这条收藏'}」？不可恢复。`;
}
