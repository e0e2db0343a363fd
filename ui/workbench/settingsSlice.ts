// The settings record in the store. Two ways to change it: `updateSettings`
// saves first and shows the result; `changeSettings` shows at once and saves
// after a quiet period (zoom steps, dragged heights). Saves run one after
// another, and a finished save never puts back a field changed since it began.
import type { StateCreator } from 'zustand';
import { createSerialChain } from '../lib';
import {
  applyAiSettingsRules,
  currentDatabase,
  defaultSettings,
  settingsRepo,
  type AiServiceConfig,
  type AppSettings,
  type CorpusDatabase,
  type SettingsPatch,
} from '../store';
import type { WorkbenchState } from './workbenchStore';

export interface SettingsSlice {
  settings: AppSettings;
  /** Saves the patch, then shows it (for the fields nothing changed meanwhile). */
  updateSettings(patch: SettingsPatch): Promise<void>;
  /**
   * Shows the patch at once and saves it `saveDelayMs` after the last change
   * (at once for 0). A failed save is dropped; the shown value stays.
   */
  changeSettings(patch: SettingsPatch, saveDelayMs?: number): void;
  /** Saves a change still waiting for its quiet period now; settles when every save so far has. */
  flushSettings(): Promise<void>;
  /**
   * Records a connection test's outcome for the address, model and key it tested;
   * true when recorded, false when anything moved on since `epoch` was seen.
   */
  setAiConnectionVerified(config: AiServiceConfig, verified: boolean, epoch: number): Promise<boolean>;
}

export type SettingsWriter = (patch: SettingsPatch, db: CorpusDatabase) => Promise<void>;

type Revisions = Partial<Record<keyof SettingsPatch, number>>;

interface WaitingSave {
  patch: SettingsPatch;
  revisions: Revisions;
  db: CorpusDatabase;
  epoch: number;
}

export function settingsInitialState(): Pick<SettingsSlice, 'settings'> {
  return { settings: defaultSettings() };
}

export function createSettingsSlice(
  write: SettingsWriter = (patch, db) => settingsRepo.update(patch, db),
): StateCreator<WorkbenchState, [], [], SettingsSlice> {
  return (set, get) => {
    const chain = createSerialChain();
    // The revision of each field's newest change; a save applies only fields still at its revision.
    const latest = new Map<keyof SettingsPatch, number>();
    let counter = 0;
    let waiting: WaitingSave | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const noteChange = (patch: SettingsPatch): Revisions => {
      const noted: Revisions = {};
      for (const key of Object.keys(patch) as (keyof SettingsPatch)[]) {
        counter += 1;
        latest.set(key, counter);
        noted[key] = counter;
      }
      return noted;
    };

    const save = (save: WaitingSave) =>
      chain.run(async () => {
        await write(save.patch, save.db);
        // A database switch meanwhile must not show one account's settings in another's view.
        if (currentDatabase() !== save.db || get().dbEpoch !== save.epoch) return;
        const fresh = (Object.keys(save.patch) as (keyof SettingsPatch)[]).filter(
          (key) => latest.get(key) === save.revisions[key],
        );
        if (fresh.length === 0) return;
        const shown: SettingsPatch = {};
        for (const key of fresh) Object.assign(shown, { [key]: save.patch[key] });
        set({ settings: { ...get().settings, ...shown } });
      });

    const flushSettings = () => {
      clearTimeout(timer);
      timer = undefined;
      const due = waiting;
      waiting = null;
      return due ? save(due) : chain.idle();
    };

    return {
      ...settingsInitialState(),

      updateSettings(requested) {
        // A new address clears the key; any change of address, model or key drops the verification.
        const patch = applyAiSettingsRules(get().settings, requested);
        // An explicit save of a field supersedes its change still waiting to be written.
        if (waiting) {
          for (const key of Object.keys(patch) as (keyof SettingsPatch)[]) {
            delete waiting.patch[key];
            delete waiting.revisions[key];
          }
          if (Object.keys(waiting.patch).length === 0) {
            clearTimeout(timer);
            waiting = null;
          }
        }
        return save({ patch, revisions: noteChange(patch), db: currentDatabase(), epoch: get().dbEpoch });
      },

      changeSettings(requested, saveDelayMs = 0) {
        const patch = applyAiSettingsRules(get().settings, requested);
        const db = currentDatabase();
        const epoch = get().dbEpoch;
        // A change waiting for another database is written there first.
        if (waiting && (waiting.db !== db || waiting.epoch !== epoch)) flushSettings().catch(() => undefined);
        const revisions = noteChange(patch);
        set({ settings: { ...get().settings, ...patch } });
        waiting = {
          patch: { ...waiting?.patch, ...patch },
          revisions: { ...waiting?.revisions, ...revisions },
          db,
          epoch,
        };
        clearTimeout(timer);
        const flush = () => void flushSettings().catch(() => undefined);
        if (saveDelayMs <= 0) flush();
        else timer = setTimeout(flush, saveDelayMs);
      },

      flushSettings,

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
    };
  };
}
