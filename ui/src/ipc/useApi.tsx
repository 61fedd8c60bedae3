import { createContext, useContext, type ReactNode } from 'react';
import { api, type ApiClient } from './api';

const ApiContext = createContext<ApiClient>(api);

/** Hands the pages below it another client, as tests do; without it they reach the core through `api`. */
export function ApiProvider({ client, children }: { client: ApiClient; children: ReactNode }) {
  return <ApiContext.Provider value={client}>{children}</ApiContext.Provider>;
}

/** The client through which a page calls the core's commands. */
export function useApi(): ApiClient {
  return useContext(ApiContext);
}
