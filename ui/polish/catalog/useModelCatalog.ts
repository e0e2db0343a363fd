// The catalogue view of one visit of the settings page "AI 服务": shows the cached
// list at once, fetches a fresh one and caches it, all bound to one scope
// (database epoch, address, key) so nothing of another scope is ever shown.
import { useCallback, useEffect, useState } from 'react';
import { currentDatabase, isAiKeyUsable, normaliseBaseUrl, settingsRepo, type AiModelEntry, type AppSettings } from '../../store';
import type { CatalogStatus } from './catalogStatus';
import { credentialHash } from './credentialHash';
import { fetchModelCatalog } from './fetchModelCatalog';
import { AiModelListError } from './modelListError';

export interface CatalogView {
  status: CatalogStatus;
  models: AiModelEntry[];
  fetchedAt?: number;
  message?: string;
  refresh(): void;
  canRefresh: boolean;
}

interface ScopedState {
  scope: string;
  status: CatalogStatus;
  models: AiModelEntry[];
  fetchedAt?: number;
  message?: string;
}

type CatalogSettings = Pick<AppSettings, 'aiBaseUrl' | 'aiApiKey' | 'aiKeyBaseUrl'>;

function idleStatus(editing: boolean, usable: boolean): CatalogStatus {
  if (editing) return 'editing';
  return usable ? 'loading' : 'no-key';
}

export function useModelCatalog(settings: CatalogSettings, dbEpoch: number, editing: boolean): CatalogView {
  const baseUrl = normaliseBaseUrl(settings.aiBaseUrl);
  const apiKey = settings.aiApiKey;
  const usable = isAiKeyUsable(settings);
  const scope = JSON.stringify([dbEpoch, baseUrl, apiKey]);
  const [state, setState] = useState<ScopedState>(() => ({ scope, status: idleStatus(editing, usable), models: [] }));
  const [refreshes, setRefreshes] = useState(0);

  useEffect(() => {
    // Every change of the scope starts afresh; within it the models stay while refreshing.
    const within = (s: ScopedState): ScopedState => (s.scope === scope ? s : { scope, status: s.status, models: [] });
    if (editing || !usable) {
      setState((s) => ({ ...within(s), status: editing ? 'editing' : 'no-key', message: undefined }));
      return undefined;
    }
    const controller = new AbortController();
    const db = currentDatabase();
    const stillOurs = () => !controller.signal.aborted && currentDatabase() === db;
    const apply = (change: Partial<ScopedState>) => {
      if (stillOurs()) setState((s) => ({ ...within(s), ...change }));
    };
    apply({ status: 'loading', message: undefined });
    void (async () => {
      const hash = await credentialHash(apiKey);
      try {
        const cached = await settingsRepo.getAiModelCatalog(baseUrl, hash, db);
        if (cached) apply({ models: cached.models, fetchedAt: cached.fetchedAt });
      } catch {
        // An unreadable cache only means nothing to show before the fetch.
      }
      let models: AiModelEntry[];
      try {
        models = await fetchModelCatalog(baseUrl, apiKey, controller.signal);
      } catch (error) {
        apply({ status: 'failed', message: error instanceof AiModelListError ? error.message : '模型目录刷新失败，请稍后重试' });
        return;
      }
      if (!stillOurs()) return;
      const fetchedAt = Date.now();
      let cachedNow = false;
      try {
        cachedNow = await settingsRepo.cacheAiModels({ baseUrl, credentialHash: hash, models, fetchedAt }, apiKey, db);
      } catch {
        cachedNow = false;
      }
      apply({ status: 'fresh', models, fetchedAt, message: cachedNow ? undefined : '本机缓存未保存，下次进入会重新获取' });
    })();
    return () => controller.abort();
  }, [scope, baseUrl, apiKey, editing, usable, refreshes]);

  const shown: ScopedState = state.scope === scope ? state : { scope, status: idleStatus(editing, usable), models: [] };
  const canRefresh = usable && !editing && shown.status !== 'loading';
  const refresh = useCallback(() => setRefreshes((n) => n + 1), []);
  return {
    status: shown.status,
    models: shown.models,
    fetchedAt: shown.fetchedAt,
    message: shown.message,
    refresh,
    canRefresh,
  };
}
