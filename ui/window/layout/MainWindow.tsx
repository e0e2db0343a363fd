import { PolishWindow } from '../../polish';
import { useCallback, useEffect, useState } from 'react';
import { useWorkbench } from '../../workbench';
import { SEARCH_REQUEST_EVENT } from '../../workbench/search';
import { SettingsDialog } from '../settings';
import { searchRequestChange } from './layoutRules';
import { NarrowLayout, type DrawerSide } from './NarrowLayout';
import { useNarrowWindow } from './useNarrowWindow';
import { useWindowShortcuts } from './useWindowShortcuts';
import { WideLayout } from './WideLayout';
import './layout.css';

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

  // Make the conversation column visible; the column opens its search box itself.
  useEffect(() => {
    const onRequest = () => {
      const state = useWorkbench.getState();
      const change = searchRequestChange({ narrow, fullscreen: state.fullscreen, leftHidden: state.settings.leftHidden });
      if (change.openLeftDrawer) setDrawer('left');
      if (change.leaveFullscreen) state.toggleFullscreen();
      if (change.showLeftColumn) {
        // Shown at once, so the search field can take the focus on the next frame; stored meanwhile.
        state.changeSettings({ leftHidden: false });
      }
    };
    window.addEventListener(SEARCH_REQUEST_EVENT, onRequest);
    return () => window.removeEventListener(SEARCH_REQUEST_EVENT, onRequest);
  }, [narrow]);

  return (
    <>
      {narrow ? (
        <NarrowLayout drawer={drawer} onDrawer={setDrawer} onOpenSettings={openSettings} />
      ) : (
        <WideLayout onOpenSettings={openSettings} />
      )}
      <SettingsDialog open={settingsOpen} onClose={() => setSettingsOpen(false)} />
      <PolishWindow />
    </>
  );
}
