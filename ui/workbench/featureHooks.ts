// What features above the workbench (polishing, account, sync) plug into the
// store. The factory takes one hooks object; the app's store takes the
// registry below, on which each feature registers its part once at start-up.

export interface WorkbenchHooks {
  /** Whether an account is signed in; the delete toast then mentions the cloud copy. */
  isSignedIn(): boolean;
  /** A database switch begins: stop work tied to the old database (a running polish, the push timer). */
  onSwitchStart(): void;
  /** After the first successful load of a run (sync watchers start here). */
  onFirstLoad(): void;
  /** Conversations were deleted for good; hands them to cloud deletion. */
  onConversationsDeleted(announce: boolean): Promise<void>;
  /** The AI-optimise button and shortcut, once their checks passed. */
  startAiOptimize(): Promise<void>;
}

export const inertHooks: WorkbenchHooks = {
  isSignedIn: () => false,
  onSwitchStart: () => undefined,
  onFirstLoad: () => undefined,
  onConversationsDeleted: async () => undefined,
  startAiOptimize: async () => undefined,
};

export function withInertHooks(hooks: Partial<WorkbenchHooks> = {}): WorkbenchHooks {
  return { ...inertHooks, ...hooks };
}

export interface FeatureRegistry {
  /** The hooks the store calls: each one reaches every registered feature. */
  hooks: WorkbenchHooks;
  /** Adds a feature's hooks; the returned function removes them again. */
  register(feature: Partial<WorkbenchHooks>): () => void;
}

export function createFeatureRegistry(): FeatureRegistry {
  const features: Partial<WorkbenchHooks>[] = [];
  const each = <K extends keyof WorkbenchHooks>(key: K) =>
    features.map((f) => f[key]).filter((h): h is WorkbenchHooks[K] => h !== undefined);
  return {
    hooks: {
      isSignedIn: () => each('isSignedIn').some((signedIn) => signedIn()),
      onSwitchStart: () => each('onSwitchStart').forEach((start) => start()),
      onFirstLoad: () => each('onFirstLoad').forEach((first) => first()),
      async onConversationsDeleted(announce) {
        await Promise.all(each('onConversationsDeleted').map((deleted) => deleted(announce)));
      },
      // One feature owns polishing; the last to register wins.
      startAiOptimize: () => (each('startAiOptimize').at(-1) ?? inertHooks.startAiOptimize)(),
    },
    register(feature) {
      features.push(feature);
      return () => {
        const at = features.indexOf(feature);
        if (at >= 0) features.splice(at, 1);
      };
    },
  };
}
