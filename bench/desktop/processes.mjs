// Process trees read from /proc: the descendants of a process and the memory they hold.
import { closeSync, openSync, readFileSync, readSync, readdirSync, readlinkSync } from 'node:fs';
import { basename } from 'node:path';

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

const PAGE = 4096;
const ENTRIES_PER_READ = 65536;

/** The address ranges of a process that hold resident pages. */
function residentRanges(pid) {
  const ranges = [];
  let range = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line);
    if (head) range = [parseInt(head[1], 16), parseInt(head[2], 16)];
    else if (range && line.startsWith('Rss:') && !/^Rss:\s+0 kB/.test(line)) ranges.push(range);
  }
  return ranges;
}

/**
 * Calls `each(frame)` for every resident page of `pid` (once per mapping of it);
 * false when the kernel hides page frames (reading them needs CAP_SYS_ADMIN).
 */
function forEachFrame(pid, each) {
  const fd = openSync(`/proc/${pid}/pagemap`, 'r');
  const entries = Buffer.alloc(ENTRIES_PER_READ * 8);
  try {
    for (const [start, end] of residentRanges(pid)) {
      for (let page = start / PAGE; page < end / PAGE; page += ENTRIES_PER_READ) {
        const count = Math.min(end / PAGE - page, ENTRIES_PER_READ);
        const read = readSync(fd, entries, 0, count * 8, page * 8) / 8;
        for (let i = 0; i < read; i++) {
          const high = entries.readUInt32LE(i * 8 + 4);
          if (!(high & 0x80000000)) continue; // not resident
          const frame = (high & 0x7fffff) * 2 ** 32 + entries.readUInt32LE(i * 8);
          if (frame === 0) return false;
          each(frame);
        }
      }
    }
  } finally {
    closeSync(fd);
  }
  return true;
}

/** The file name of the process's executable: other builds of the app count as copies. */
function programOf(pid) {
  try {
    return basename(readlinkSync(`/proc/${pid}/exe`).replace(/ \(deleted\)$/, ''));
  } catch {
    return null;
  }
}

/**
 * Two figures of the processes' memory from one reading of their page maps, in MB, or
 * null where the kernel hides page frames (reading them needs CAP_SYS_ADMIN):
 * - `alone`: their PSS as it would be if no other copy of their programs ran. PSS divides
 *   a page among every process mapping it: a second Chromium running meanwhile (another
 *   test or benchmark) takes up to 200 MB off a Chromium's PSS, a second WebKit app off
 *   ours. Here each page is divided among the set's processes and the other processes
 *   mapping it that run none of the set's programs; the rest of the system still shares
 *   as in PSS. Those other mappings are counted process by process from their page maps,
 *   not taken as a page's map count less the copies': copies that start while the pages
 *   are read (other tests launch browsers all the time) would otherwise count as the rest
 *   of the system and take their share off the set, and kernels that keep no map count
 *   per page (CONFIG_NO_PAGE_MAPCOUNT) report a large folio's average for its pages.
 * - `resident`: their distinct resident pages, as if nothing outside them shared a page
 *   (a library page mapped by another program counts in full). Unlike PSS it does not
 *   move with what else runs.
 */
export function memoryAloneMb(pids) {
  const inSet = new Map();
  const mine = new Set(pids);
  const programs = new Set(pids.map(programOf).filter(Boolean));
  for (const pid of pids) {
    try {
      if (!forEachFrame(pid, (frame) => inSet.set(frame, (inSet.get(frame) ?? 0) + 1))) return null;
    } catch {
      // gone meanwhile, or a kernel thread
    }
  }
  const others = new Map();
  for (const { pid } of table()) {
    if (mine.has(pid) || programs.has(programOf(pid))) continue;
    try {
      forEachFrame(pid, (frame) => {
        if (inSet.has(frame)) others.set(frame, (others.get(frame) ?? 0) + 1);
      });
    } catch {
      // gone meanwhile, or a kernel thread
    }
  }
  let pages = 0;
  for (const [frame, count] of inSet) pages += count / (count + (others.get(frame) ?? 0));
  const mb = (count) => (count * PAGE) / 2 ** 20;
  return { alone: mb(pages), resident: mb(inSet.size) };
}

/**
 * What each process holds: its PSS and the mappings (by file, or [heap], [anon]…) that
 * hold most of it, each with the part that is the process's own copy: a library's data
 * rewritten at load (relocations) is copied into every process that loads it, however
 * many share the file, while its untouched pages are shared.
 */
export function breakdown(pids, top = 12) {
  const lines = [];
  for (const pid of pids) {
    try {
      const byName = new Map();
      const ownByName = new Map();
      let name = '[anon]';
      for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
        const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
        if (head) name = head[1] || '[anon]';
        else if (line.startsWith('Pss:')) byName.set(name, (byName.get(name) ?? 0) + Number(/\d+/.exec(line)[0]));
        else if (line.startsWith('Anonymous:')) ownByName.set(name, (ownByName.get(name) ?? 0) + Number(/\d+/.exec(line)[0]));
      }
      const total = [...byName.values()].reduce((a, b) => a + b, 0);
      const files = [...byName].filter(([n]) => n.startsWith('/')).reduce((a, [, kb]) => a + kb, 0);
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/)[0];
      lines.push(`  ${pid} ${basename(command)}: ${(total / 1024).toFixed(1)} MB (files ${(files / 1024).toFixed(1)}, anon ${((total - files) / 1024).toFixed(1)})`);
      for (const [n, kb] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, top)) {
        if (kb < 256) continue;
        const own = n.startsWith('/') ? ` (own copy ${((ownByName.get(n) ?? 0) / 1024).toFixed(1)})` : '';
        lines.push(`      ${(kb / 1024).toFixed(1).padStart(6)} ${n}${own}`);
      }
    } catch {
      // gone meanwhile
    }
  }
  return lines.join('\n');
}
