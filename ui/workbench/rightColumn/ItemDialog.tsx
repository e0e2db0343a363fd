import { useRef, useState, type KeyboardEvent } from 'react';
import { Button, INITIAL_FOCUS_ATTR, Modal } from '../../kit';
import { itemDialogHeading, itemDialogInitialFields, itemDialogSubmitLabel, type ItemDialogCase } from './itemDialogCase';
import { SAVE_FAILED } from './messages';
import { isComposingKey } from '../../lib';

export interface ItemFields {
  title: string;
  content: string;
}

interface ItemDialogProps {
  dialogCase: ItemDialogCase;
  /** Fails with the message to show in the error line. */
  onSubmit(fields: ItemFields): Promise<void>;
  onClose(): void;
}

function errorText(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message || SAVE_FAILED;
}

/**
 * Creates or edits a parked item or favourite. Mount it once per opening: the
 * fields start from the case and the title field takes the focus.
 */
export function ItemDialog({ dialogCase, onSubmit, onClose }: ItemDialogProps) {
  const [fields, setFields] = useState(() => itemDialogInitialFields(dialogCase));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  // A second Enter in the same tick must not start a second submit.
  const running = useRef(false);
  const blank = fields.content.trim() === '';

  async function submit() {
    if (blank || running.current) return;
    running.current = true;
    setBusy(true);
    setError('');
    try {
      await onSubmit(fields);
      onClose();
    } catch (e) {
      setError(errorText(e));
    } finally {
      running.current = false;
      setBusy(false);
    }
  }

  const onTitleKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && !isComposingKey(event.nativeEvent)) {
      event.preventDefault();
      void submit();
    }
  };
  const onContentKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && (event.metaKey || event.ctrlKey) && !isComposingKey(event.nativeEvent)) {
      event.preventDefault();
      void submit();
    }
  };

  const footer = (
    <div className="item-dialog-footer">
      <Button variant="outline" onClick={onClose} disabled={busy}>
        取消
      </Button>
      <Button variant="primary" onClick={() => void submit()} disabled={busy || blank}>
        {busy ? '保存中…' : itemDialogSubmitLabel(dialogCase)}
      </Button>
    </div>
  );

  return (
    <Modal title={itemDialogHeading(dialogCase)} width={780} onClose={onClose} closeDisabled={busy} footer={footer}>
      <div className="item-dialog-body">
        <label className="item-dialog-label">
          标题（可留空）
          <input
            className="field item-dialog-title"
            value={fields.title}
            placeholder="给它起个名字"
            onChange={(e) => setFields({ ...fields, title: e.target.value })}
            onKeyDown={onTitleKey}
            {...{ [INITIAL_FOCUS_ATTR]: '' }}
          />
        </label>
        <label className="item-dialog-label">
          正文
          <textarea
            className="field item-dialog-content"
            value={fields.content}
            placeholder="内容…（Cmd·Ctrl+Enter 提交）"
            onChange={(e) => setFields({ ...fields, content: e.target.value })}
            onKeyDown={onContentKey}
          />
        </label>
        {error && (
          <p className="item-dialog-error" role="alert">
            {error}
          </p>
        )}
      </div>
    </Modal>
  );
}
