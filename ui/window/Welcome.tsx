import { Plus } from 'lucide-react';
import { useEffect } from 'react';
import { afterNextPaint } from '../lib';
import { Brand, useWorkbench } from '../workbench';
import { loadDraftEditor } from '../workbench/editor';
import { APP_NAME, APP_VERSION } from '../kit';
import { Button } from '../kit';
import './Welcome.css';

export const WELCOME_TEXT =
  '为与 AI 的对话建立你的私人语料库。新建一个对话开始，编辑并发送内容即合并复制到剪贴板。';

/** Shown while the database holds no conversation at all. */
export function Welcome() {
  const createConversation = useWorkbench((s) => s.createConversation);
  // The workbench that follows the first conversation opens with the editor: its code comes now.
  useEffect(() => {
    void afterNextPaint()
      .then(loadDraftEditor)
      .catch(() => undefined);
  }, []);
  return (
    <div className="welcome">
      <header className="welcome-brand">
        <Brand />
      </header>
      <main className="welcome-body">
        <h1 className="welcome-title">
          {APP_NAME}
          <small className="welcome-version">v{APP_VERSION}</small>
        </h1>
        <p className="welcome-text">{WELCOME_TEXT}</p>
        <Button variant="primary" onClick={() => void createConversation().catch(() => undefined)}>
          <Plus size={16} aria-hidden="true" />
          {' 新建对话'}
        </Button>
      </main>
    </div>
  );
}
