import { useI18n } from '../../i18n/I18nProvider';
import type { TextKey } from '../../i18n/language';
import { UpdateProgress } from '../../updater/UpdateProgress';
import type { UpdaterPhase } from '../../updater/updaterMachine';
import { useUpdater } from '../../updater/UpdaterProvider';

export interface StatusLine {
  key: TextKey;
  style: 'plain' | 'accent' | 'success';
}

export function updateStatusLine(phase: UpdaterPhase, supported: boolean): StatusLine | null {
  switch (phase) {
    case 'uptodate':
      return { key: 'update.uptodate', style: 'plain' };
    case 'available':
      return { key: 'update.availableStatus', style: 'accent' };
    case 'downloading':
      return { key: 'update.downloadingStatus', style: 'plain' };
    case 'installing':
      return { key: 'update.installingStatus', style: 'plain' };
    case 'ready':
      return { key: 'update.readyStatus', style: 'success' };
    case 'idle':
      return supported ? null : { key: 'update.managedExternally', style: 'plain' };
    default:
      return null;
  }
}

export function SoftwareUpdatePanel() {
  const { t } = useI18n();
  const updater = useUpdater();
  const { phase, supported, currentVersion, newVersion } = updater;
  const status = updateStatusLine(phase, supported);
  const busy = phase === 'downloading' || phase === 'installing';
  return (
    <div className="panel settings-panel">
      <div className="panel-head">
        <span className="panel-title">{t('update.title')}</span>
        <span className="panel-meta">{t('update.subtitle')}</span>
      </div>
      <div className="settings-update">
        <div className="settings-version">
          {t('update.currentVersion')} <span className="mono">{currentVersion === '' ? '—' : `v${currentVersion}`}</span>
        </div>
        {status && <div className={`settings-update-status is-${status.style}`}>{t(status.key, { version: newVersion ?? '' })}</div>}
        {busy && <UpdateProgress />}
        {supported && !busy && (
          <div className="settings-update-actions">
            {phase === 'available' ? (
              <>
                <button type="button" onClick={() => void updater.installAndRestart()}>
                  {t('update.downloadRestart')}
                </button>
                <button type="button" className="outline" onClick={() => void updater.installOnQuit()}>
                  {t('update.installOnExit')}
                </button>
              </>
            ) : phase === 'ready' ? (
              <button type="button" onClick={() => void updater.installAndRestart()}>
                {t('update.restartNow')}
              </button>
            ) : (
              <button type="button" className="outline" disabled={phase === 'checking'} onClick={() => void updater.check({ background: false })}>
                {t(phase === 'checking' ? 'update.checking' : 'update.check')}
              </button>
            )}
          </div>
        )}
      </div>
    </div>
  );
}
