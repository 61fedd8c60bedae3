/** A message channel from the core to the page; sent as the argument value {"channel": N}. */
export class Channel<T = unknown> {
  onmessage: ((message: T) => void) | null = null;

  constructor(readonly id: number) {}

  toJSON(): { channel: number } {
    return { channel: this.id };
  }
}

/** Routes each incoming channel message to its open channel, in arrival order. */
export class ChannelRegistry {
  private readonly open = new Map<number, Channel>();

  add(channel: Channel): void {
    this.open.set(channel.id, channel);
  }

  remove(channel: Channel): void {
    this.open.delete(channel.id);
  }

  deliver(id: number, message: unknown): void {
    this.open.get(id)?.onmessage?.(message);
  }
}
