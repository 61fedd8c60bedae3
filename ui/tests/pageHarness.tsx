import { act, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { ConfirmProvider } from '../src/feedback/ConfirmProvider';
import { ToastProvider } from '../src/feedback/ToastProvider';
import { I18nProvider } from '../src/i18n/I18nProvider';
import type { ApiClient } from '../src/ipc/api';
import { ACTIVE_SCHOOL_KEY, SchoolProvider } from '../src/school/SchoolProvider';

export { installHandlers, type Handler } from './apiMock';

/** Renders a page inside the providers, with `schoolId` remembered as the current school. */
export async function mountPage(page: ReactNode, schoolId: string): Promise<void> {
  localStorage.setItem('tessaryn.language', 'en');
  localStorage.setItem(ACTIVE_SCHOOL_KEY, schoolId);
  const { api } = await import('../src/ipc/api');
  await act(async () => {
    render(
      <I18nProvider>
        <ToastProvider>
          <ConfirmProvider>
            <SchoolProvider client={api as ApiClient}>
              <MemoryRouter>{page}</MemoryRouter>
            </SchoolProvider>
          </ConfirmProvider>
        </ToastProvider>
      </I18nProvider>,
    );
  });
}

export const toastTexts = (kind: string) => [...document.querySelectorAll(`.toast-${kind} .toast-message`)].map((e) => e.textContent);
