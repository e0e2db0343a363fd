// Cloud sync in the workbench store: pull and merge, push with one pull-and-retry
// when the service says this device is behind, a push 2500 ms after the last
// change, the settings switch, and the deletion of deleted conversations in the
// cloud. Every step notes its context (database, epoch, signed-in user) and
// stops silently once a database switch or another account broke it.
import type { StateCreator } from 'zustand';
import { createActionContexts, type ActionContext } from '../../workbench/actionContext';
import type { WorkbenchKernel } from '../../workbench/kernel';
import type { WorkbenchState } from '../../workbench/workbenchStore';
import { settingsRepo } from '../../store';
import { messageOf } from '../errors';
import { applySyncPayload } from './applySyncPayload';
import { collectSyncPayload } from './collectSyncPayload';
import { chunked, markCloudDeleted, pendingCloudDeletions } from './deletionMarks';
import { DELETE_CHUNK, deleteCloudConversations, pullChanges, pushChanges } from './syncRequests';

export type SyncStatus = 'idle' | 'syncing' | 'synced' | 'error';

/** Records handled so far by the running pull (received) or push (sent). */
export interface SyncCount {
  direction: 'sent' | 'received';
  done: number;
  total: number;
}

export const PUSH_DELAY_MS = 2500;
export const SIGN_IN_FIRST = '请先登录后开启云同步';
export const PULL_FAILED = '云同步拉取失败';
export const PUSH_FAILED = '云同步推送失败';
export const CLOUD_DELETED = '本地及云端内容已永久删除';
export const CLOUD_DELETE_PENDING = '本地已删除，云端删除尚未完成；联网后会重试';

export interface SyncSlice {
  syncStatus: SyncStatus;
  /** Shown beside "同步中…" while a large pull or push runs; null otherwise. */
  syncCount: SyncCount | null;
  cloudPull(): Promise<void>;
  cloudPush(): Promise<void>;
  schedulePush(): void;
  setCloudSyncEnabled(on: boolean): Promise<void>;
  flushConversationDeletions(announce?: boolean): Promise<void>;
}

export function syncInitialState(): Pick<SyncSlice, 'syncStatus' | 'syncCount'> {
  return { syncStatus: 'idle', syncCount: null };
}

/** What the store hooks and watchers call besides the actions. */
export interface SyncBookkeeping {
  /** A database switch begins: the push timer goes, the status shows idle. */
  onSwitchStart(): void;
}

export function createSyncSlice(
  kernel: WorkbenchKernel,
  bookkeeping: { current?: SyncBookkeeping } = {},
): StateCreator<WorkbenchState, [], [], SyncSlice> {
  return (set, get) => {
    const contexts = createActionContexts(kernel, get, set);
    let pushTimer: ReturnType<typeof setTimeout> | null = null;
    const flushing = new Set<string>();

    const signedIn = () => get().accountStatus === 'authed' && get().accountUser !== null;
    const syncAllowed = () => signedIn() && get().settings.cloudSyncEnabled;

    const cancelPushTimer = () => {
      if (pushTimer !== null) clearTimeout(pushTimer);
      pushTimer = null;
    };
    bookkeeping.current = {
      onSwitchStart() {
        cancelPushTimer();
        set(syncInitialState());
      },
    };

    /** The context of a sync step: the database noted now and the signed-in user. */
    function beginSync(also: () => boolean = () => true): ActionContext | null {
      const user = get().accountUser?.centralUserId;
      const ctx = contexts.begin();
      if (!ctx || !signedIn() || !user) return null;
      return ctx.and(() => signedIn() && get().accountUser?.centralUserId === user && also());
    }

    const counter =
      (ctx: ActionContext, direction: SyncCount['direction']) =>
      (done: number, total: number) => {
        if (ctx.holdsDatabase()) set({ syncCount: { direction, done, total } });
      };

    /** Pulls since `syncVer` and merges into the noted database; false when the context broke. */
    async function pullInto(ctx: ActionContext): Promise<boolean> {
      const { payload, version } = await pullChanges(get().syncVer);
      if (!ctx.holdsDatabase()) return false;
      await applySyncPayload(payload, ctx.db, counter(ctx, 'received'));
      if (!ctx.holdsDatabase()) return false;
      set({ syncVer: version, syncCount: null });
      await get().reloadAll();
      return ctx.holdsDatabase();
    }

    async function push(ctx: ActionContext): Promise<boolean> {
      const payload = await collectSyncPayload(ctx.db, counter(ctx, 'sent'));
      if (!ctx.holdsDatabase()) return false;
      const answer = await pushChanges(payload, get().syncVer);
      return ctx.holdsDatabase() && answer.stale;
    }

    /** Runs one pull or push, showing its status; a failure becomes the error toast. */
    async function runSync(work: (ctx: ActionContext) => Promise<boolean>, fallback: string) {
      if (!syncAllowed() || get().syncStatus === 'syncing') return;
      const ctx = beginSync(() => get().settings.cloudSyncEnabled);
      if (!ctx) return;
      set({ syncStatus: 'syncing', syncCount: null });
      try {
        if (!(await work(ctx))) return;
        set({ syncStatus: 'synced', syncCount: null });
      } catch (failure) {
        if (!ctx.holdsDatabase()) return;
        set({ syncStatus: 'error', syncCount: null });
        get().showToast(messageOf(failure) || fallback, 'error');
      }
    }

    return {
      ...syncInitialState(),

      cloudPull: () => runSync(pullInto, PULL_FAILED),

      cloudPush: () =>
        runSync(async (ctx) => {
          const stale = await push(ctx);
          if (!ctx.holdsDatabase()) return false;
          if (!stale) return true;
          // Behind the cloud: take what others pushed, then push once more.
          if (!(await pullInto(ctx))) return false;
          await push(ctx);
          return ctx.holdsDatabase();
        }, PUSH_FAILED),

      schedulePush() {
        if (!syncAllowed()) return;
        cancelPushTimer();
        pushTimer = setTimeout(() => {
          pushTimer = null;
          if (get().syncStatus === 'syncing') get().schedulePush();
          else void get().cloudPush();
        }, PUSH_DELAY_MS);
      },

      async setCloudSyncEnabled(on) {
        if (on && !signedIn()) {
          get().showToast(SIGN_IN_FIRST, 'error');
          return;
        }
        const ctx = contexts.begin();
        if (!ctx) return;
        await settingsRepo.setCloudSyncEnabled(on, ctx.db);
        if (!ctx.holdsDatabase()) return;
        set({ settings: { ...get().settings, cloudSyncEnabled: on } });
        if (!on) {
          cancelPushTimer();
          set(syncInitialState());
          return;
        }
        if (!signedIn()) return;
        await get().cloudPull();
        get().schedulePush();
      },

      async flushConversationDeletions(announce = false) {
        const ctx = beginSync();
        if (!ctx || flushing.has(ctx.dbName)) return;
        flushing.add(ctx.dbName);
        let allSent = false;
        try {
          const pending = await pendingCloudDeletions(ctx.db);
          if (!ctx.holdsDatabase()) return;
          for (const chunk of chunked(pending, DELETE_CHUNK)) {
            if (!ctx.holdsDatabase()) return;
            await deleteCloudConversations(chunk.map((t) => t.id));
            if (!ctx.holdsDatabase()) return;
            await markCloudDeleted(ctx.db, chunk);
          }
          allSent = true;
          if (announce && pending.length > 0 && ctx.holdsDatabase()) get().showToast(CLOUD_DELETED, 'info');
        } catch {
          if (announce && ctx.holdsDatabase()) get().showToast(CLOUD_DELETE_PENDING, 'error');
        } finally {
          flushing.delete(ctx.dbName);
        }
        if (!allSent || !ctx.holdsDatabase()) return;
        // Conversations deleted while this flush ran are sent by a run of their own.
        const left = await pendingCloudDeletions(ctx.db).catch(() => []);
        if (left.length > 0 && ctx.holdsDatabase()) await get().flushConversationDeletions(announce);
      },
    };
  };
}
