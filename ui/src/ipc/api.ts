import { COMMAND_ARGUMENT_ORDER, DEFAULT_BUDGET_SECS, type ArgumentOrder, type CommandArgs, type CommandName, type CommandReply } from './commands';
import { pageTransport } from './pageTransport';
import { withChannels, type Transport } from './transport';
import type { EntityId, OptimizerActivityEvent, SolutionProgressEvent, ValidationReport } from './types';

export { pageTransport } from './pageTransport';

/** A report whose error list is missing reads as a report without errors. */
function validationReport(reply: ValidationReport | null): ValidationReport {
  const errors = reply?.errors;
  return { errors: Array.isArray(errors) ? errors : [] };
}

/** Drops the members passed as undefined; null stays and is sent as JSON null. */
function definedMembers(args: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) if (value !== undefined) out[key] = value;
  return out;
}

/** A command's name in camelCase: `set_room_capacity` is `setRoomCapacity`. */
type CamelCase<Name extends string> = Name extends `${infer Head}_${infer Tail}` ? `${Head}${Capitalize<CamelCase<Tail>>}` : Name;

function camelCase(name: string): string {
  return name.replace(/_(.)/g, (_, letter: string) => letter.toUpperCase());
}

/** A command's arguments as positional parameters, in its order; an optional key makes an optional parameter. */
type PositionalArguments<Args, Keys extends readonly unknown[]> = Keys extends readonly [infer Key extends keyof Args, ...infer Rest]
  ? {} extends Pick<Args, Key>
    ? [Args[Key]?, ...PositionalArguments<Args, Rest>]
    : [Args[Key], ...PositionalArguments<Args, Rest>]
  : [];

/** The commands whose methods the client writes itself: the reply read on, or the channels opened. */
type OwnMethods = 'validate_roster' | 'run_optimizer' | 'follow_optimizer_run';

/** One method per command, named by the command in camelCase and taking its arguments in order. */
type CommandMethods = {
  [Name in Exclude<CommandName, OwnMethods> as CamelCase<Name>]: (
    ...values: PositionalArguments<CommandArgs<Name>, ArgumentOrder<Name>>
  ) => Promise<CommandReply<Name>>;
};

// The derived methods are set on each client by its constructor.
export interface ApiClient extends CommandMethods {}

/** The page's client of the core: one method per command of `Commands` (ui/src/ipc/commands.ts). */
export class ApiClient {
  constructor(private readonly transport: Transport) {
    for (const [command, keys] of Object.entries(COMMAND_ARGUMENT_ORDER)) {
      const method = camelCase(command);
      if (method in this) continue;
      const call = (...values: unknown[]) =>
        this.call(command as CommandName, Object.fromEntries(keys.map((key, i) => [key, values[i]])) as never);
      Object.defineProperty(this, method, { value: call, writable: true, configurable: true });
    }
  }

  // The one place where a reply arrives: it takes the type that the command map gives it.
  private call<Name extends CommandName>(command: Name, args: CommandArgs<Name>): Promise<CommandReply<Name>> {
    return this.transport.invoke(command, definedMembers(args)) as Promise<CommandReply<Name>>;
  }

  validateRoster(schoolId: EntityId): Promise<ValidationReport> {
    return this.call('validate_roster', { schoolId }).then(validationReport);
  }

  runOptimizer(
    schoolId: EntityId,
    maxSeconds: number | null = DEFAULT_BUDGET_SECS,
    onProgress?: (event: SolutionProgressEvent) => void,
    onActivity?: (event: OptimizerActivityEvent) => void,
    onSent?: () => void,
  ) {
    return withChannels(this.transport, 2, ([progress, activity]) => {
      // Channel messages are the JSON the core sent on them, typed here where they arrive.
      if (onProgress) progress.onmessage = (m) => onProgress(m as SolutionProgressEvent);
      if (onActivity) activity.onmessage = (m) => onActivity(m as OptimizerActivityEvent);
      const reply = this.call('run_optimizer', { schoolId, maxSeconds, onProgress: progress, onActivity: activity });
      onSent?.();
      return reply;
    });
  }

  /** Follows the run in progress that another page started: its messages so far and later ones, and its answer; null when none runs. */
  followOptimizerRun(onProgress?: (event: SolutionProgressEvent) => void, onActivity?: (event: OptimizerActivityEvent) => void) {
    return withChannels(this.transport, 2, ([progress, activity]) => {
      if (onProgress) progress.onmessage = (m) => onProgress(m as SolutionProgressEvent);
      if (onActivity) activity.onmessage = (m) => onActivity(m as OptimizerActivityEvent);
      return this.call('follow_optimizer_run', { onProgress: progress, onActivity: activity });
    });
  }
}

export const api = new ApiClient(pageTransport);
