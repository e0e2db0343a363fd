import type { StateCreator } from 'zustand';
import { currentDatabase, defaultSettings, settingsRepo, type AppSettings, type SettingsPatch } from '../store';
import type { WorkbenchState } from './workbenchStore';

export interface SettingsSlice {
  settings: AppSettings;
  updateSettings(patch: SettingsPatch): Promise<void>;
}

export function createSettingsSlice(): StateCreator<WorkbenchState, [], [], SettingsSlice> {
  return (set, get) => ({
    settings: defaultSettings(),
    async updateSettings(patch) {
      const db = currentDatabase();
      const epoch = get().dbEpoch;
      await settingsRepo.update(patch, db);
      // A database switch meanwhile must not show one account's settings in another's view.
      if (currentDatabase() === db && get().dbEpoch === epoch) {
        set({ settings: { ...get().settings, ...patch } });
      }
    },
  });
}
