/** A compact duration: "12.3 s" (decimals only below a minute), "1 min 5 s", "2 h 10 min", "1 d 1 h". */
export function formatDuration(seconds: number, decimals = 0): string {
  const r = Math.max(0, Number.isFinite(seconds) ? seconds : 0);
  if (r < 60 && decimals > 0) return `${r.toFixed(decimals)} s`;
  const whole = Math.floor(r);
  if (r < 60) return `${whole} s`;
  const minutes = Math.floor(whole / 60);
  if (minutes < 60) return whole % 60 === 0 ? `${minutes} min` : `${minutes} min ${whole % 60} s`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return minutes % 60 === 0 ? `${hours} h` : `${hours} h ${minutes % 60} min`;
  const days = Math.floor(hours / 24);
  return hours % 24 === 0 ? `${days} d` : `${days} d ${hours % 24} h`;
}
