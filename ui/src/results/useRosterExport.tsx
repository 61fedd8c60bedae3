import { useCallback, useEffect, useRef, useState, type FormEvent, type ReactNode } from 'react';
import { Modal } from '../feedback/Modal';
import { useToast } from '../feedback/ToastProvider';
import { useI18n } from '../i18n/I18nProvider';
import type { ApiClient } from '../ipc/api';
import { formatServiceError } from '../ipc/formatServiceError';
import type { ShellServices } from '../ipc/transport';
import { DIALOG_EXIT_MS, DialogHead } from './EntryDetail';
import { exportLabels } from './exportLabels';

export const EXPORT_OVERLAY_DELAY_MS = 350;

/** A folder the core can write into without guessing where a relative path points. */
export function isAbsoluteFolder(path: string): boolean {
  return /^(\/|[A-Za-z]:[\\/]|\\\\)/.test(path.trim());
}

function FolderPrompt({ open, onAnswer }: { open: boolean; onAnswer: (folder: string | null) => void }) {
  const { t } = useI18n();
  const [folder, setFolder] = useState('');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (isAbsoluteFolder(folder)) onAnswer(folder.trim());
  };
  return (
    <Modal open={open} onClose={() => onAnswer(null)} className="edit-dialog" exitMs={DIALOG_EXIT_MS}>
      <form onSubmit={submit}>
        <DialogHead title={t('results.exportPdfs')} onClose={() => onAnswer(null)} />
        <div className="detail-body">
          <label className="export-folder-field">
            <span className="muted">{t('results.exportFolder')}</span>
            <input autoFocus value={folder} spellCheck={false} onChange={(event) => setFolder(event.target.value)} />
          </label>
        </div>
        <div className="edit-actions">
          <button type="button" className="outline" onClick={() => onAnswer(null)}>
            {t('common.cancel')}
          </button>
          <button type="submit" disabled={!isAbsoluteFolder(folder)}>
            {t('results.exportPdfs')}
          </button>
        </div>
      </form>
    </Modal>
  );
}

function ExportOverlay({ open }: { open: boolean }) {
  const { t } = useI18n();
  return (
    <Modal open={open} onClose={() => {}} preventClose className="export-overlay">
      <div className="export-overlay-body" role="status">
        <span className="export-spinner" aria-hidden="true" />
        <div className="export-overlay-title">{t('results.exportingTitle')}</div>
        <div className="muted">{t('results.exportingHint')}</div>
      </div>
    </Modal>
  );
}

export interface RosterExport {
  exporting: boolean;
  start: () => void;
  elements: ReactNode;
}

/**
 * The PDF export: a folder from the native picker in the desktop shell (a typed absolute folder in
 * a browser), the blocking overlay once the export has run for 350 ms, and the folder revealed after.
 * A roster without placements gives no documents, which the page says instead of asking for a folder.
 */
export function useRosterExport({
  client,
  shell,
  schoolId,
  placed,
}: {
  client: ApiClient;
  shell: ShellServices;
  schoolId: string | null;
  placed: boolean;
}): RosterExport {
  const { t } = useI18n();
  const toast = useToast();
  const [exporting, setExporting] = useState(false);
  const [overlay, setOverlay] = useState(false);
  const [prompting, setPrompting] = useState(false);
  const running = useRef(false);
  const answer = useRef<((folder: string | null) => void) | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
      answer.current?.(null);
    },
    [],
  );

  const askFolder = useCallback((): Promise<string | null> => {
    if (shell.inDesktopShell) return shell.pickFolder(t('results.exportPdfs'));
    return new Promise((resolve) => {
      answer.current = resolve;
      setPrompting(true);
    });
  }, [shell, t]);

  const onAnswer = useCallback((folder: string | null) => {
    setPrompting(false);
    const resolve = answer.current;
    answer.current = null;
    resolve?.(folder);
  }, []);

  const start = useCallback(async () => {
    if (schoolId === null || running.current) return;
    if (!placed) {
      toast.info(t('results.exportNothing'));
      return;
    }
    running.current = true;
    try {
      let folder: string | null;
      try {
        folder = await askFolder();
      } catch (error) {
        // Only the native picker fails; the browser's own prompt answers a folder or null.
        toast.error(t('results.exportPickerFailed', { error: formatServiceError(error) }));
        return;
      }
      if (typeof folder !== 'string' || folder === '') return;
      setExporting(true);
      timer.current = setTimeout(() => setOverlay(true), EXPORT_OVERLAY_DELAY_MS);
      try {
        const summary = await client.exportRosterPdfs(schoolId, folder, exportLabels(t));
        const count = summary.classCount + summary.teacherCount + summary.roomCount + summary.onCallCount;
        // The core names the dated folder even when it wrote no document and made no folder.
        if (count === 0) {
          toast.info(t('results.exportNothing'));
          return;
        }
        toast.success(t('results.exportDone', { count }));
        if (shell.inDesktopShell) client.revealPath(summary.outputDir).catch((error) => console.error('reveal failed', error));
      } catch (error) {
        toast.error(t('results.exportFailed', { error: formatServiceError(error) }));
      }
    } finally {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      setOverlay(false);
      setExporting(false);
      running.current = false;
    }
  }, [askFolder, client, placed, schoolId, shell, t, toast]);

  const elements = (
    <>
      <FolderPrompt open={prompting} onAnswer={onAnswer} />
      <ExportOverlay open={overlay} />
    </>
  );
  return { exporting, start: () => void start(), elements };
}
