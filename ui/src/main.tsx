import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import './styles/fonts';
import './styles/index.css';
import { applyTextSize, applyTheme, storedTextSize, storedTheme } from './appearance/preferences';
import { pageTransport } from './ipc/api';
import { App } from './shell/App';
import { showMainWindow } from './shell/showMainWindow';

applyTextSize(storedTextSize());
applyTheme(storedTheme(), pageTransport.shell);

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <BrowserRouter>
      <App />
    </BrowserRouter>
  </StrictMode>,
);

setTimeout(() => void showMainWindow('ready'), 0);
setTimeout(() => void showMainWindow('failsafe'), 1500);
