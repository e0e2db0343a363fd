import { ConversationColumn, InputArea, RightColumn, useWorkbench } from '../workbench';
import './MainLayout.css';

/** The three columns: conversations, the message area over the input area, the right column. */
export function MainLayout() {
  const widths = useWorkbench((s) => s.settings.panelWidths);
  return (
    <div className="main-layout">
      <div className="main-column main-column-left" style={{ width: `${widths.left}%` }}>
        <ConversationColumn />
      </div>
      <main className="main-column main-column-centre">
        <section className="message-area-slot" aria-label="消息" />
        <InputArea />
      </main>
      <aside className="main-column main-column-right" style={{ width: `${widths.right}%` }}>
        <RightColumn />
      </aside>
    </div>
  );
}
