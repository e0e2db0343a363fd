// The app itself, loaded by the page's first script (main.ts) once that script
// has begun reading the database.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { registerOfflineWorker } from './platform';
import { beginStartup, Root } from './window';
import './window/theme.css';
import './window/global.css';

// How long the first drawing waits for the lists before it shows "加载中…" instead.
// On a busy machine the lists often come 150–300 ms after the app's code has run;
// drawing and painting the text just before the workbench then only delays it.
const LOADING_TEXT_AFTER_MS = 400;

registerOfflineWorker();
const started = beginStartup();
const render = () =>
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
// Lists that arrive soon are drawn at once: no frame of the loading text (its
// drawing, layout and paint) comes before the workbench.
void Promise.race([started, new Promise((resolve) => setTimeout(resolve, LOADING_TEXT_AFTER_MS))]).then(render);
