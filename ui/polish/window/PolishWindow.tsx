// The polishing window: the task's stages while the AI works, then the result in
// an editor with send and park; on wide viewports a movable, resizable,
// maximisable frame, minimised to a status chip while the work goes on.
import { Maximize2, Minimize2, Minus } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Button, ConfirmDialog, IconButton, Modal } from '../../kit';
import { useWorkbench } from '../../workbench';
import { DraftEditor, storeFontZoomAccess, useFontZoom } from '../../workbench/editor';
import { isBlank } from '../../workbench/send';
import { usePolishTask } from '../appPolish';
import { ProgressView, ReplacementQuestion, SourceNote, StatusChip } from './polishParts';
import { sendPhaseText } from './sendPhaseText';
import { useViewport } from './useViewport';
import { initialFrame, maximiseFrame, proposeFrame, resizeViewport, restoreFrame, type WindowFrame } from './windowFrame';
import './polishWindow.css';

const DESKTOP_MIN_WIDTH = 768;
const EMPTY_RESULT = '润色结果不能为空';
const fontZoomAccess = storeFontZoomAccess(useWorkbench);
const UNTITLED = '未命名对话';

interface ResultEditor {
  loadedFor: number | null;
  initialText: string;
  text: string;
  busyAction: 'send' | 'park' | null;
  error: string;
  confirmDiscard: boolean;
}

const NO_EDITOR: ResultEditor = { loadedFor: null, initialText: '', text: '', busyAction: null, error: '', confirmDiscard: false };

const aiButton = () => document.querySelector<HTMLElement>('.action-ai-wrapper button');

export function PolishWindow() {
  const polish = usePolishTask();
  const { promptPolishSession: session, composeOpen, promptPolishPresentation, promptPolishReplacement } = polish;
  const conversations = useWorkbench((s) => s.conversations);
  const activeId = useWorkbench((s) => s.activeId);
  const drafts = useWorkbench((s) => s.drafts);
  const draft = useWorkbench((s) => s.draft);
  const settings = useWorkbench((s) => s.settings);
  const onFontZoom = useFontZoom(fontZoomAccess);
  const viewport = useViewport();
  const desktop = viewport.width >= DESKTOP_MIN_WIDTH;
  const [frame, setFrame] = useState<WindowFrame>(() => initialFrame(viewport));
  const [editor, setEditor] = useState<ResultEditor>(NO_EDITOR);
  const requestId = session?.requestId ?? null;

  useEffect(() => setFrame(initialFrame({ width: window.innerWidth, height: window.innerHeight })), [requestId]);
  useEffect(() => setFrame((f) => resizeViewport(f, viewport)), [viewport]);

  // A result is loaded into the editor once per request.
  useEffect(() => {
    if (session?.status === 'ready' && session.result !== null && editor.loadedFor !== session.requestId) {
      setEditor({ ...NO_EDITOR, loadedFor: session.requestId, initialText: session.result, text: session.result });
    }
  }, [session, editor.loadedFor]);

  const minimised = promptPolishPresentation === 'minimized' && session !== null && session.status !== 'cancelled';
  const windowOpen = composeOpen && !minimised;

  // Opening the window is enough to start a task.
  useEffect(() => {
    if (windowOpen && !session) void usePolishTask.getState().requestPromptPolish();
  }, [windowOpen, session]);

  const source = session ? conversations.find((c) => c.id === session.conversationId) : undefined;
  const sourceTitle = source?.title || UNTITLED;
  const sourceDeleted = session !== null && !source;
  const sourceDraftChanged =
    session !== null && !sourceDeleted && (drafts[session.conversationId] ?? source?.draft) !== session.sourceText;
  const resultShown = session?.status === 'ready' && session.result !== null && session.progressPercent === 100;
  const busy = editor.busyAction !== null || session?.actionStatus === 'sending' || session?.actionStatus === 'parking';
  const canPolishCurrent = activeId !== null && !isBlank(draft) && !busy && session?.status !== 'polishing';
  const showNote = session !== null && (session.conversationId !== activeId || sourceDraftChanged || sourceDeleted);
  const showProgress = !resultShown && (!session || session.status === 'polishing' || session.status === 'error' || session.status === 'cancelled');

  function requestClose() {
    const state = usePolishTask.getState();
    if (session?.status === 'polishing') {
      state.cancelPromptPolish();
      state.closeCompose();
    } else if (resultShown) {
      if (busy) return;
      if (editor.text !== editor.initialText) setEditor((e) => ({ ...e, confirmDiscard: true }));
      else state.closeCompose();
    } else {
      state.closeCompose();
    }
  }

  function edit(text: string) {
    if (busy) return;
    setEditor((e) => ({ ...e, text, error: '', confirmDiscard: false }));
    usePolishTask.getState().setPolishedPrompt(text);
  }

  async function submit(action: 'send' | 'park') {
    if (busy) return;
    if (isBlank(editor.text)) {
      setEditor((e) => ({ ...e, error: EMPTY_RESULT }));
      return;
    }
    setEditor((e) => ({ ...e, busyAction: action, error: '' }));
    const state = usePolishTask.getState();
    state.setPolishedPrompt(editor.text);
    let ok = false;
    let message = '';
    try {
      ok = action === 'send' ? await state.sendPolishedPrompt() : await state.parkPolishedPrompt();
      if (!ok) message = usePolishTask.getState().promptPolishSession?.error || '账号、对话或原草稿已切换，请重新润色';
    } catch (reason) {
      message = (reason instanceof Error && reason.message) || '操作失败，请稍后重试';
    }
    setEditor((e) => ({ ...e, busyAction: null, error: ok ? '' : message }));
    if (ok) usePolishTask.getState().closeCompose();
  }

  const sending = editor.busyAction === 'send' || session?.actionStatus === 'sending';
  const parking = editor.busyAction === 'park' || session?.actionStatus === 'parking';
  const phase = sendPhaseText(session?.sendPhase ?? 'idle', sending, editor.error !== '');
  const commitBlocked =
    session?.actionStatus !== 'idle' || sourceDraftChanged || sourceDeleted || isBlank(editor.text) || busy;

  const headerActions = (
    <>
      <IconButton
        label="最小化 AI 润色窗口"
        icon={<Minus />}
        disabled={busy}
        onClick={() => usePolishTask.getState().minimizePromptPolish()}
      />
      {desktop ? (
        <IconButton
          label={frame.maximized ? '恢复 AI 润色窗口大小' : '最大化 AI 润色窗口'}
          icon={frame.maximized ? <Minimize2 /> : <Maximize2 />}
          disabled={busy}
          onClick={() => setFrame((f) => (f.maximized ? restoreFrame(f, viewport) : maximiseFrame(f, viewport)))}
        />
      ) : null}
    </>
  );

  const oldTitle = sourceTitle;
  const newTitle = conversations.find((c) => c.id === promptPolishReplacement?.conversationId)?.title || '当前对话';

  return (
    <>
      <Modal
        open={windowOpen}
        title="AI 润色"
        size="workspace"
        flushBody
        draggable={desktop}
        frame={
          desktop
            ? {
                rect: frame.rect,
                maximized: frame.maximized,
                resizable: true,
                onProposeRect: (rect) => setFrame((f) => proposeFrame(f, rect, viewport)),
              }
            : undefined
        }
        headerActions={headerActions}
        closeDisabled={busy}
        closeOnEscape={!editor.confirmDiscard}
        rememberFocus
        returnFocusFallback={aiButton}
        onClose={requestClose}
        className="polish-window"
        footer={
          resultShown ? (
            <>
              <Button variant="outline" disabled={commitBlocked} onClick={() => void submit('park')}>
                {parking ? '挂起中…' : '挂起'}
              </Button>
              <Button variant="primary" disabled={commitBlocked} onClick={() => void submit('send')}>
                {phase.button}
              </Button>
            </>
          ) : undefined
        }
      >
        <div className="polish-body">
          {showNote && session ? (
            <SourceNote
              deleted={sourceDeleted}
              draftChanged={sourceDraftChanged}
              title={sourceTitle}
              canReturn={!sourceDeleted && session.conversationId !== activeId}
              canPolishCurrent={canPolishCurrent}
              onReturn={() => void useWorkbench.getState().selectConversation(session.conversationId)}
              onPolishCurrent={() => usePolishTask.getState().preparePromptPolish()}
            />
          ) : null}
          {showProgress ? (
            <ProgressView session={session} onRetry={() => void usePolishTask.getState().requestPromptPolish()} />
          ) : null}
          {resultShown && session ? (
            <div className="polish-result">
              <span className="polish-result-caption">润色结果</span>
              <DraftEditor
                key={session.requestId}
                value={editor.loadedFor === session.requestId ? editor.text : session.result ?? ''}
                onChange={edit}
                textColor={settings.editorTextColor}
                fontSize={settings.editorFontSize}
                markdownColor={settings.markdownAccentColor}
                enterBehavior={settings.enterBehavior}
                onFontZoom={onFontZoom}
                ariaLabel="润色结果"
                ariaInvalid={editor.error !== ''}
                ariaDescribedBy={editor.error ? 'polish-result-error' : undefined}
                disabled={busy || session.actionStatus !== 'idle'}
                autoFocus
                className="polish-editor"
              />
              {editor.error ? (
                <p id="polish-result-error" className="polish-error" role="alert">
                  {editor.error}
                </p>
              ) : null}
              <p className="polish-status">{parking ? '正在挂起…' : phase.status}</p>
            </div>
          ) : null}
        </div>
      </Modal>
      {minimised && session ? (
        <StatusChip session={session} onRestore={() => usePolishTask.getState().restorePromptPolish()} />
      ) : null}
      <ReplacementQuestion
        question={minimised ? null : promptPolishReplacement}
        oldTitle={oldTitle}
        newTitle={newTitle}
        originalSent={session?.originalMessageId != null}
        onKeep={() => usePolishTask.getState().restorePromptPolish()}
        onReplace={() => void usePolishTask.getState().replacePromptPolish()}
        onClose={() => usePolishTask.getState().dismissPromptPolishReplacement()}
      />
      <ConfirmDialog
        open={editor.confirmDiscard}
        title="关闭润色结果？"
        message="编辑结果尚未发送或挂起。关闭后内容仍会保留，下次可继续处理。"
        confirmLabel="仍然关闭"
        danger={false}
        onConfirm={() => {
          setEditor((e) => ({ ...e, confirmDiscard: false }));
          usePolishTask.getState().closeCompose();
        }}
        onCancel={() => setEditor((e) => ({ ...e, confirmDiscard: false }))}
      />
    </>
  );
}
