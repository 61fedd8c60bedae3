import { formatBytes, progressPercent } from './formatBytes';
import { useUpdater } from './UpdaterProvider';
import './updater.css';

export function UpdateProgress() {
  const { downloaded, total } = useUpdater();
  const percent = progressPercent(downloaded, total);
  return (
    <div className="update-progress">
      <div
        className={percent === null ? 'update-progress-track is-indeterminate' : 'update-progress-track'}
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        <div className="update-progress-fill" style={percent === null ? undefined : { width: `${percent}%` }} />
      </div>
      <div className="update-progress-meta">
        <span>
          {formatBytes(downloaded)}
          {total !== null && ` / ${formatBytes(total)}`}
        </span>
        {percent !== null && <span>{percent}%</span>}
      </div>
    </div>
  );
}
