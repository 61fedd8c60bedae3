import { Modal } from '../feedback/Modal';
import { useI18n } from '../i18n/I18nProvider';
import { UpdateProgress } from './UpdateProgress';
import { useUpdater } from './UpdaterProvider';
import './updater.css';

function PulseDot() {
  return <span className="update-pulse-dot" aria-hidden="true" />;
}

function DownloadBadge() {
  return (
    <span className="update-badge" aria-hidden="true">
      <svg width={12} height={12} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round">
        <path d="M8 2.5v8M4.5 7 8 10.5 11.5 7M3 13.5h10" />
      </svg>
    </span>
  );
}

export function UpdatePrompt() {
  const { t } = useI18n();
  const updater = useUpdater();
  const { phase, newVersion, currentVersion, notes, error } = updater;
  const busy = phase === 'downloading' || phase === 'installing';
  const versionLabel = newVersion ? `v${newVersion}` : t('update.fallbackWord');
  const title = `Tessaryn ${versionLabel}`;

  let stage;
  if (busy) {
    stage = (
      <>
        <div className="update-eyebrow">
          <PulseDot />
          {t(phase === 'downloading' ? 'update.downloading' : 'update.installing')}
        </div>
        <h2 className="update-title">{title}</h2>
        {phase === 'installing' && <p className="update-text">{t('update.restartMoment')}</p>}
        <UpdateProgress />
      </>
    );
  } else if (phase === 'error') {
    stage = (
      <>
        <div className="update-eyebrow is-error">
          <span className="update-badge is-error" aria-hidden="true">
            !
          </span>
          {t('update.failed')}
        </div>
        <h2 className="update-title">{t('update.cantInstall')}</h2>
        <p className="update-text">{error ?? t('update.cantInstallBody')}</p>
        <div className="update-actions">
          <button type="button" onClick={() => void updater.installAndRestart()}>
            {t('update.tryAgain')}
          </button>
          <button type="button" className="outline" onClick={updater.dismissPrompt}>
            {t('common.close')}
          </button>
        </div>
      </>
    );
  } else {
    stage = (
      <>
        <div className="update-eyebrow">
          <DownloadBadge />
          {t('update.available')}
        </div>
        <h2 className="update-title">{title}</h2>
        {currentVersion !== '' && <div className="update-sub">{t('update.youreOn', { version: currentVersion })}</div>}
        <p className="update-text">{t('update.installNowText')}</p>
        {notes && <div className="update-notes">{notes}</div>}
        <div className="update-actions">
          <button type="button" onClick={() => void updater.installAndRestart()}>
            {t('update.downloadRestartNow')}
          </button>
          <button type="button" className="outline" onClick={() => void updater.installOnQuit()}>
            {t('update.installOnClose')}
          </button>
        </div>
      </>
    );
  }

  return (
    <Modal open={updater.promptOpen} onClose={updater.dismissPrompt} preventClose className="update-prompt" exitMs={260}>
      <div className={busy ? 'update-prompt-body is-active' : 'update-prompt-body'}>
        <div className="update-stage" key={phase}>
          {stage}
        </div>
      </div>
    </Modal>
  );
}
