// A bare page of dialog primitives for the browser tests; it is built by the
// test itself and never shipped.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../ui/window/theme.css';
import '../../ui/window/global.css';
import { Button, ConfirmDialog, Modal, ToastStack, type ToastItem } from '../../ui/kit';

function Harness() {
  const [settings, setSettings] = useState(false);
  const [details, setDetails] = useState(false);
  const [asking, setAsking] = useState(false);
  const [confirmed, setConfirmed] = useState(0);
  const [toasts, setToasts] = useState<ToastItem[]>([]);
  return (
    <>
      <Button variant="outline" onClick={() => setSettings(true)}>
        打开设置
      </Button>
      <Button
        onClick={() =>
          setToasts((list) => [...list, { id: list.length + 1, message: `提示 ${list.length + 1}`, type: 'info' }])
        }
      >
        提示
      </Button>
      <output>已确认 {confirmed} 次</output>
      <Modal open={settings} title="设置" draggable onClose={() => setSettings(false)}>
        <Button onClick={() => setDetails(true)}>打开详情</Button>
        <Button onClick={() => setAsking(true)}>恢复默认</Button>
        <Modal open={details} title="详情" onClose={() => setDetails(false)}>
          <input aria-label="名称" />
        </Modal>
        <ConfirmDialog
          open={asking}
          title="恢复默认"
          message="是否确定重置"
          confirmLabel="确定重置"
          onConfirm={() => {
            setConfirmed((n) => n + 1);
            setAsking(false);
          }}
          onCancel={() => setAsking(false)}
        />
      </Modal>
      <ToastStack toasts={toasts} onDismiss={(id) => setToasts((list) => list.filter((t) => t.id !== id))} />
    </>
  );
}

createRoot(document.getElementById('root')!).render(<Harness />);
