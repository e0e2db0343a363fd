import type { StateCreator } from 'zustand';
import {
  applyAiSettingsRules,
  currentDatabase,
  defaultSettings,
  settingsRepo,
  type AiServiceConfig,
  type AppSettings,
  type SettingsPatch,
} from '../store';
import type { WorkbenchState } from './workbenchStore';

export interface SettingsSlice {
  settings: AppSettings;
  updateSettings(patch: SettingsPatch): Promise<void>;
  /**
   * Records a connection test's outcome for the address, model and key it tested;
   * true when recorded, false when anything moved on since `epoch` was seen.
   */
  setAiConnectionVerified(config: AiServiceConfig, verified: boolean, epoch: number): Promise<boolean>;
}

export function createSettingsSlice(): StateCreator<WorkbenchState, [], [], SettingsSlice> {
  return (set, get) => ({
    settings: defaultSettings(),
    async updateSettings(patch) {
      const db = currentDatabase();
      const epoch = get().dbEpoch;
      const written = applyAiSettingsRules(get().settings, patch);
      await settingsRepo.update(written, db);
      // A database switch meanwhile must not show one account's settings in another's view.
      if (currentDatabase() === db && get().dbEpoch === epoch) {
        set({ settings: { ...get().settings, ...written } });
      }
    },
    async setAiConnectionVerified(config, verified, epoch) {
      const db = currentDatabase();
      const stale = () => {
        const { settings, dbEpoch } = get();
        return (
          dbEpoch !== epoch ||
          currentDatabase() !== db ||
          settings.aiBaseUrl !== config.baseUrl ||
          settings.aiApiKey !== config.apiKey ||
          settings.aiModel !== config.model
        );
      };
      if (stale()) return false;
      const recorded = await settingsRepo.setAiVerification(config, verified, db);
      if (!recorded || stale()) return false;
      set({ settings: { ...get().settings, aiKeyVerified: verified } });
      return true;
    },
  });
}
