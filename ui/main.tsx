import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { registerOfflineWorker } from './platform';
import { Root } from './window';
import './window/theme.css';
import './window/global.css';

registerOfflineWorker();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
