import { useEffect, useRef, useState } from 'react';
import { useWorkbench } from '../../workbench';
import { Button } from '../../kit';
import { SettingsGroup, SettingsRow } from './SettingsGroup';

export function ArchivedSection() {
  const conversations = useWorkbench((s) => s.conversations);
  const [restoring, setRestoring] = useState(false);
  const list = useRef<HTMLDivElement>(null);

  // The restored row and its focused button are gone (the buttons were off
  // while it ran): keep the focus in the section once they are on again.
  const refocus = useRef(false);
  useEffect(() => {
    if (restoring || !refocus.current) return;
    refocus.current = false;
    const active = document.activeElement;
    if (active && active !== document.body) return;
    const next = list.current?.querySelector<HTMLElement>('button') ?? list.current?.closest<HTMLElement>('[role="dialog"]');
    next?.focus();
  }, [restoring]);
  const archived = conversations.filter((c) => c.archived === true);

  async function restore(id: string) {
    refocus.current = list.current?.contains(document.activeElement) ?? false;
    setRestoring(true);
    try {
      await useWorkbench.getState().setConversationArchived(id, false);
    } catch {
      useWorkbench.getState().showToast('恢复失败，请重试', 'error');
    } finally {
      setRestoring(false);
    }
  }

  return (
    <SettingsGroup
      title="已归档对话"
      footnote="归档保留草稿、消息与挂起内容。恢复后会重新出现在左侧列表。"
    >
      <div ref={list} className="archived-list">
        {archived.length === 0 ? (
          <SettingsRow label="暂无已归档对话" />
        ) : (
          archived.map((conversation) => (
            <SettingsRow
              key={conversation.id}
              label={
                <span className="settings-row-title" dir="auto" title={conversation.title}>
                  {conversation.title}
                </span>
              }
            >
              <Button
                variant="outline"
                size="sm"
                disabled={restoring}
                onClick={() => void restore(conversation.id)}
              >
                恢复
              </Button>
            </SettingsRow>
          ))
        )}
      </div>
    </SettingsGroup>
  );
}
