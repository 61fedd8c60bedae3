import { Navigate, Route, Routes } from 'react-router';
import { ConfirmProvider } from '../feedback/ConfirmProvider';
import { ToastProvider } from '../feedback/ToastProvider';
import { I18nProvider } from '../i18n/I18nProvider';
import { SchoolProvider } from '../school/SchoolProvider';
import { SolveBeacon } from '../solve/SolveBeacon';
import { SolveProvider } from '../solve/SolveProvider';
import { UpdatePrompt } from '../updater/UpdatePrompt';
import { UpdaterProvider } from '../updater/UpdaterProvider';
import { AppLayout } from './AppLayout';
import { pageRoutes } from './routes';
import { SplashScreen } from './SplashScreen';

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<AppLayout />}>
        <Route index element={<Navigate to="/overview" replace />} />
        <Route path="electives" element={<Navigate to="/assignments" replace />} />
        {pageRoutes.map(({ path, page: Page }) => (
          <Route key={path} path={path.slice(1)} element={<Page />} />
        ))}
        {/* A path that matches no page keeps the shell, with an empty content area. */}
        <Route path="*" element={null} />
      </Route>
    </Routes>
  );
}

export function App() {
  return (
    <I18nProvider>
      <ToastProvider>
        <ConfirmProvider>
          <SchoolProvider>
            <SolveProvider>
              <UpdaterProvider>
                <SplashScreen />
                <UpdatePrompt />
                <SolveBeacon />
                <AppRoutes />
              </UpdaterProvider>
            </SolveProvider>
          </SchoolProvider>
        </ConfirmProvider>
      </ToastProvider>
    </I18nProvider>
  );
}
