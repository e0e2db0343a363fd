// The app's processes of this run, read from /proc.
import { readdirSync, readFileSync, readlinkSync, realpathSync } from 'node:fs';
import { desktop } from './environment';

function pids(): string[] {
  return readdirSync('/proc').filter((entry) => /^\d+$/.test(entry));
}

/** The `lumaro` processes of this run: this binary, with this run's data home. */
export function appProcesses(): number[] {
  const binary = realpathSync(desktop.binary);
  const dataHome = `XDG_DATA_HOME=${process.env.XDG_DATA_HOME}`;
  return pids()
    .filter((pid) => {
      try {
        return (
          readlinkSync(`/proc/${pid}/exe`) === binary &&
          readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(dataHome)
        );
      } catch {
        return false; // gone meanwhile, or not ours to read
      }
    })
    .map(Number);
}

/** The web processes started by the app `parent` (their parent may be a sandbox helper). */
export function webProcessesOf(parent: number): number[] {
  const parentOf = new Map<number, number>();
  const names = new Map<number, string>();
  for (const pid of pids()) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      names.set(Number(pid), stat.slice(stat.indexOf('(') + 1, close));
      parentOf.set(Number(pid), Number(stat.slice(close + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const descends = (pid: number): boolean => {
    for (let at = parentOf.get(pid); at !== undefined && at > 1; at = parentOf.get(at)) if (at === parent) return true;
    return false;
  };
  return [...names].filter(([pid, name]) => name.startsWith('WebKitWebProces') && descends(pid)).map(([pid]) => pid);
}
