// Test support: the real workbench store with its actions replaced by recorders.
import { vi } from 'vitest';
import { defaultSettings, type Conversation, type SettingsPatch } from '../../store';
import { useWorkbench } from '../../workbench';

export function stubWorkbench(overrides: { conversations?: Partial<Conversation>[] } = {}) {
  const updateSettings = vi.fn(async (patch: SettingsPatch) => {
    useWorkbench.setState((s) => ({ settings: { ...s.settings, ...patch } }));
  });
  const showToast = vi.fn();
  const setConversationArchived = vi.fn(async (_id: string, _archived: boolean) => {});
  useWorkbench.setState({
    settings: defaultSettings(),
    conversations: (overrides.conversations ?? []) as Conversation[],
    updateSettings,
    showToast,
    setConversationArchived,
  });
  return { updateSettings, showToast, setConversationArchived };
}
