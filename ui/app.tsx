// The app itself, loaded by the page's first script (main.ts) once that script
// has begun reading the database.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { registerOfflineWorker } from './platform';
import { beginStartup, Root } from './window';
import './window/theme.css';
import './window/global.css';

registerOfflineWorker();
beginStartup();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
