import { PolishWindow } from '../../polish';
import { useCallback, useEffect, useState } from 'react';
import { isFocusable } from '../../kit';
import { useWorkbench } from '../../workbench';
import { SEARCH_REQUEST_EVENT } from '../../workbench/search';
import { SettingsDialog } from '../settings';
import { revealColumnChange } from './layoutRules';
import { NarrowLayout, type DrawerSide } from './NarrowLayout';
import { useNarrowWindow } from './useNarrowWindow';
import { useWindowShortcuts } from './useWindowShortcuts';
import { WideLayout } from './WideLayout';
import './layout.css';

// Settings opened from a drawer (closed meanwhile) give the focus to what opens that drawer.
const settingsOpener = () =>
  Array.from(document.querySelectorAll('.narrow-header-actions button, .layout-left [aria-label="设置"]')).find(isFocusable) ??
  null;

/** The main window: wide or narrow layout, the window's shortcuts and the settings dialog. */
export function MainWindow() {
  const narrow = useNarrowWindow();
  const [drawer, setDrawer] = useState<DrawerSide>(null);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const openSettings = useCallback(() => setSettingsOpen(true), []);
  useWindowShortcuts();

  // Drawers belong to the narrow layout; a wide window forgets them.
  const [seenNarrow, setSeenNarrow] = useState(narrow);
  if (seenNarrow !== narrow) {
    setSeenNarrow(narrow);
    setDrawer(null);
  }

  // Makes a side column visible: a search request shows the conversation
  // column (which opens its search box itself), a parked search hit the right one.
  const reveal = useCallback(
    (side: 'left' | 'right') => {
      const state = useWorkbench.getState();
      const hiddenKey = side === 'left' ? 'leftHidden' : 'rightHidden';
      const change = revealColumnChange({ narrow, fullscreen: state.fullscreen, hidden: state.settings[hiddenKey] });
      if (change.openDrawer) setDrawer(side);
      if (change.leaveFullscreen) state.toggleFullscreen();
      if (change.showColumn) {
        // Shown at once, so the column can act on the next frame; stored meanwhile.
        state.changeSettings({ [hiddenKey]: false });
      }
    },
    [narrow],
  );

  useEffect(() => {
    const onRequest = () => reveal('left');
    window.addEventListener(SEARCH_REQUEST_EVENT, onRequest);
    return () => window.removeEventListener(SEARCH_REQUEST_EVENT, onRequest);
  }, [reveal]);

  const parkedJump = useWorkbench((s) => (s.pendingScroll && 'parkedId' in s.pendingScroll ? s.pendingScroll.parkedId : null));
  useEffect(() => {
    if (parkedJump !== null) reveal('right');
  }, [parkedJump, reveal]);

  return (
    <>
      {narrow ? (
        <NarrowLayout drawer={drawer} onDrawer={setDrawer} onOpenSettings={openSettings} />
      ) : (
        <WideLayout onOpenSettings={openSettings} />
      )}
      <SettingsDialog open={settingsOpen} onClose={() => setSettingsOpen(false)} returnFocusFallback={settingsOpener} />
      <PolishWindow />
    </>
  );
}
