import { useEffect, useRef, useState, type CSSProperties, type KeyboardEvent as ReactKeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { SettingsPatch } from '../../store';
import { AccountFooter } from '../../account';
import { focusElement, isFocusable } from '../../kit';
import { ConversationColumn, useWorkbench } from '../../workbench';
import { RightColumn } from '../../workbench/rightColumn';
import { CentreColumn } from './CentreColumn';
import { ColumnBoundary } from './ColumnBoundary';
import { ColumnResizer } from './ColumnResizer';
import { ExpandTab } from './ExpandTab';
import {
  dragWidth,
  keyedWidth,
  LEFT_WIDTH_LIMITS,
  releasedWidths,
  RIGHT_DRAG_LIMITS,
  shownLeftWidth,
  shownRightWidth,
  type DraggedWidths,
} from './layoutRules';
import { useDrag } from './useDrag';

const saveSettings = (patch: SettingsPatch) =>
  void useWorkbench
    .getState()
    .updateSettings(patch)
    .catch(() => undefined);

const columnPercent = (percent: number) => ({ '--column-percent': percent }) as CSSProperties;

/** Three columns side by side; the side ones can be resized and hidden. */
export function WideLayout({ onOpenSettings }: { onOpenSettings(): void }) {
  const fullscreen = useWorkbench((s) => s.fullscreen);
  const widths = useWorkbench((s) => s.settings.panelWidths);
  const leftHidden = useWorkbench((s) => s.settings.leftHidden);
  const rightHidden = useWorkbench((s) => s.settings.rightHidden);
  const rowRef = useRef<HTMLDivElement>(null);
  const [dragged, setDragged] = useState<DraggedWidths>({});
  const [dragging, setDragging] = useState(false);
  const drag = useDrag();

  // New stored widths (a release, a layout reset) drop what was dragged.
  const [seenWidths, setSeenWidths] = useState(widths);
  if (seenWidths !== widths) {
    setSeenWidths(widths);
    setDragged({});
  }

  const startResize = (side: 'left' | 'right') => (_press: ReactPointerEvent) => {
    const row = rowRef.current?.getBoundingClientRect();
    if (!row || row.width === 0) return;
    let latest: DraggedWidths = dragged;
    setDragging(true);
    drag({
      move(event) {
        latest = { ...latest, [side]: dragWidth(side, event.clientX, row) };
        setDragged(latest);
      },
      end() {
        setDragging(false);
        saveSettings({ panelWidths: releasedWidths(useWorkbench.getState().settings.panelWidths, latest) });
      },
    });
  };

  // A column hidden (or shown) while the focus was in it or on its tab would
  // leave the focus on nothing: it moves to the control that undoes the change.
  const [focusNext, setFocusNext] = useState<string | null>(null);
  useEffect(() => {
    if (focusNext === null) return;
    // The target appears once the stored flag has changed.
    const target = rowRef.current?.querySelector<HTMLElement>(focusNext);
    if (!target || !isFocusable(target)) return;
    setFocusNext(null);
    focusElement(target);
  }, [focusNext, leftHidden, rightHidden]);
  const setHidden = (side: 'left' | 'right', hidden: boolean) => {
    const active = document.activeElement;
    const column = rowRef.current?.querySelector(`.layout-${side}`);
    const focusWasThere = (active && column?.contains(active)) || active?.classList.contains(`expand-tab-${side}`);
    saveSettings(side === 'left' ? { leftHidden: hidden } : { rightHidden: hidden });
    if (!focusWasThere) return;
    const hideLabel = side === 'left' ? '隐藏左栏' : '隐藏右栏';
    setFocusNext(hidden ? `.expand-tab-${side}` : `.layout-${side} [aria-label="${hideLabel}"]`);
  };

  const leftShown = !leftHidden && !fullscreen;
  const rightShown = !rightHidden && !fullscreen;
  const shown = { left: shownLeftWidth(widths.left, dragged.left), right: shownRightWidth(widths.right, dragged.right) };
  const leftWidth = leftShown ? `${shown.left}%` : 0;
  const rightWidth = rightShown ? `${shown.right}%` : 0;

  // An arrow key is a whole drag and release at once.
  const keyResize = (side: 'left' | 'right') => (event: ReactKeyboardEvent) => {
    const width = keyedWidth(side, shown[side], event.key);
    if (width === null) return;
    event.preventDefault();
    useWorkbench.getState().changeSettings({ panelWidths: releasedWidths(widths, { ...dragged, [side]: width }) });
  };

  return (
    <div className={dragging ? 'layout-wide is-dragging' : 'layout-wide'} ref={rowRef}>
      <div className="layout-side layout-left" style={{ width: leftWidth, ...columnPercent(shown.left) }} aria-hidden={!leftShown} inert={!leftShown}>
        <ColumnBoundary>
          <ConversationColumn
            onHide={() => setHidden('left', true)}
            onOpenSettings={onOpenSettings}
            footer={<AccountFooter />}
          />
        </ColumnBoundary>
      </div>
      {leftShown && (
        <ColumnResizer
          label="调整左栏宽度"
          value={shown.left}
          {...LEFT_WIDTH_LIMITS}
          onPress={startResize('left')}
          onKey={keyResize('left')}
        />
      )}
      <ColumnBoundary className="layout-centre">
        <CentreColumn />
      </ColumnBoundary>
      {rightShown && (
        <ColumnResizer
          label="调整右栏宽度"
          value={shown.right}
          {...RIGHT_DRAG_LIMITS}
          onPress={startResize('right')}
          onKey={keyResize('right')}
        />
      )}
      <div className="layout-side layout-right" style={{ width: rightWidth, ...columnPercent(shown.right) }} aria-hidden={!rightShown} inert={!rightShown}>
        <ColumnBoundary>
          <RightColumn onHide={() => setHidden('right', true)} />
        </ColumnBoundary>
      </div>
      {!fullscreen && leftHidden && <ExpandTab side="left" onClick={() => setHidden('left', false)} />}
      {!fullscreen && rightHidden && <ExpandTab side="right" onClick={() => setHidden('right', false)} />}
    </div>
  );
}
