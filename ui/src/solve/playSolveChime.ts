type AudioContextClass = typeof AudioContext;

const PARTIALS: readonly { frequency: number; peak: number; length: number; delay: number }[] = [
  { frequency: 523.25, peak: 0.35, length: 1, delay: 0 },
  { frequency: 659.25, peak: 0.35, length: 1, delay: 0.11 },
  { frequency: 783.99, peak: 0.42, length: 1.5, delay: 0.22 },
  { frequency: 1567.98, peak: 0.08, length: 0.8, delay: 0.22 },
];

const CLOSE_AFTER_MS = 2200;

/** A short rising arpeggio; best effort, so a page without audio stays silent and reports nothing. */
export function playSolveChime(): void {
  try {
    const scope = globalThis as { AudioContext?: AudioContextClass; webkitAudioContext?: AudioContextClass };
    const Context = scope.AudioContext ?? scope.webkitAudioContext;
    if (!Context) return;
    const context = new Context();
    const t0 = context.currentTime;
    const master = context.createGain();
    master.gain.value = 0.24;
    const filter = context.createBiquadFilter();
    filter.type = 'lowpass';
    filter.frequency.value = 4000;
    filter.Q.value = 0.2;
    master.connect(filter);
    filter.connect(context.destination);
    for (const partial of PARTIALS) {
      const start = t0 + partial.delay;
      const oscillator = context.createOscillator();
      oscillator.type = 'sine';
      oscillator.frequency.value = partial.frequency;
      const gain = context.createGain();
      gain.gain.setValueAtTime(0.0001, start);
      gain.gain.linearRampToValueAtTime(partial.peak, start + 0.005);
      gain.gain.exponentialRampToValueAtTime(0.0001, start + partial.length);
      oscillator.connect(gain);
      gain.connect(master);
      oscillator.start(start);
      oscillator.stop(start + partial.length + 0.05);
    }
    setTimeout(() => {
      try {
        context.close().catch(() => {});
      } catch {
        // Already closed or never opened: nothing to release.
      }
    }, CLOSE_AFTER_MS);
  } catch {
    // No audio here: the chime is only a flourish.
  }
}
