/** A compact run time: "12 s", "1 min 5 s", "2 h 3 min", "1 d 1 h"; decimals apply below one minute. */
export function formatDuration(seconds: number, decimals = 0): string {
  const r = Math.max(0, Number.isFinite(seconds) ? seconds : 0);
  if (r < 60 && decimals > 0) return `${r.toFixed(decimals)} s`;
  const whole = Math.floor(r);
  if (r < 60) return `${whole} s`;
  const m = Math.floor(whole / 60);
  const withPart = (head: string, part: number, unit: string) => (part !== 0 ? `${head} ${part} ${unit}` : head);
  if (m < 60) return withPart(`${m} min`, whole % 60, 's');
  const h = Math.floor(m / 60);
  if (h < 24) return withPart(`${h} h`, m % 60, 'min');
  return withPart(`${Math.floor(h / 24)} d`, h % 24, 'h');
}
