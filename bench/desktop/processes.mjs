// Process trees read from /proc: the descendants of a process and their summed PSS.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';

function table() {
  const rows = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      rows.push({ pid: Number(entry), parent: Number(stat.slice(close + 2).split(' ')[1]) });
    } catch {
      // gone meanwhile
    }
  }
  return rows;
}

/** `root` and every process below it. */
export function treeOf(root) {
  const rows = table();
  const tree = new Set([root]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const { pid, parent } of rows) {
      if (!tree.has(pid) && tree.has(parent)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

/** The processes whose executable is `exe` and whose environment holds `variable`. */
export function processesOf(exe, variable) {
  return table()
    .map(({ pid }) => pid)
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === exe && readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(variable);
      } catch {
        return false;
      }
    });
}

/**
 * The processes whose command line holds `argument`, without those whose parent does too.
 * Chromium's helper processes rewrite their command line into one space-separated string,
 * so the argument is looked for as a word of the whole line.
 */
export function topProcessesWith(argument) {
  const rows = table();
  const holds = new Set(
    rows
      .filter(({ pid }) => {
        try {
          const words = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
          return words.includes(argument);
        } catch {
          return false;
        }
      })
      .map(({ pid }) => pid),
  );
  return rows.filter(({ pid, parent }) => holds.has(pid) && !holds.has(parent)).map(({ pid }) => pid);
}

/** Proportional set size of the processes together, in MB. */
export function pssMb(pids) {
  let kb = 0;
  for (const pid of pids) {
    try {
      const found = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (found) kb += Number(found[1]);
    } catch {
      // gone meanwhile, or a kernel thread
    }
  }
  return kb / 1024;
}
