#!/usr/bin/env node
// Checks the UI's module graph: imports run one way through the layers
// (lib → platform → store → workbench → polish / account / backup → window, with
// kit a leaf anyone may use), and no runtime import cycle exists. Type-only
// imports are erased by the build, so they are allowed both ways.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const uiDir = join(root, 'ui');

/** Which top-level folders of ui/ each folder may import at run time. */
const below = {
  lib: [],
  kit: ['lib'],
  platform: ['lib'],
  store: ['platform', 'lib'],
  workbench: ['store', 'platform', 'lib', 'kit'],
  polish: ['workbench', 'store', 'platform', 'lib', 'kit'],
  account: ['workbench', 'store', 'platform', 'lib', 'kit'],
  backup: ['workbench', 'store', 'platform', 'lib', 'kit'],
  window: ['polish', 'account', 'backup', 'workbench', 'store', 'platform', 'lib', 'kit'],
};

/**
 * Imports against the layers that are known and being removed, each with its
 * reason. An entry that no longer matches an import is reported, so the list
 * only shrinks.
 */
const temporaryExceptions = [];

function sourceFiles(dir) {
  const out = [];
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) out.push(...sourceFiles(path));
    else if (/\.(ts|tsx)$/.test(name) && !name.endsWith('.d.ts')) out.push(path);
  }
  return out;
}

/** Module names a file loads at run time (type-only imports and exports left out). */
function runtimeImports(file) {
  const text = readFileSync(file, 'utf8');
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false);
  const names = [];
  for (const node of source.statements) {
    if (ts.isImportDeclaration(node)) {
      const clause = node.importClause;
      if (clause?.isTypeOnly) continue;
      const bindings = clause?.namedBindings;
      const onlyTypes =
        clause && !clause.name && bindings && ts.isNamedImports(bindings) &&
        bindings.elements.length > 0 && bindings.elements.every((e) => e.isTypeOnly);
      if (!onlyTypes) names.push(node.moduleSpecifier.text);
    } else if (ts.isExportDeclaration(node) && node.moduleSpecifier) {
      if (node.isTypeOnly) continue;
      const clause = node.exportClause;
      const onlyTypes =
        clause && ts.isNamedExports(clause) && clause.elements.length > 0 && clause.elements.every((e) => e.isTypeOnly);
      if (!onlyTypes) names.push(node.moduleSpecifier.text);
    }
  }
  return names;
}

const options = { moduleResolution: ts.ModuleResolutionKind.Bundler, allowImportingTsExtensions: true, jsx: ts.JsxEmit.ReactJSX };

function resolveImport(name, from) {
  if (!name.startsWith('.')) return null;
  const found = ts.resolveModuleName(name, from, options, ts.sys).resolvedModule;
  if (!found || found.isExternalLibraryImport) return null;
  return resolve(found.resolvedFileName);
}

const rel = (path) => relative(root, path).split(sep).join('/');
/** The top-level folder of ui/ a file belongs to, or null for ui/'s own files (main, setup). */
const layerOf = (path) => {
  const parts = relative(uiDir, path).split(sep);
  return parts.length > 1 ? parts[0] : null;
};

const files = sourceFiles(uiDir);
const graph = new Map();
const problems = [];
const usedExceptions = new Set();

for (const file of files) {
  const targets = [];
  for (const name of runtimeImports(file)) {
    const target = resolveImport(name, file);
    if (!target || !target.startsWith(uiDir + sep)) continue;
    if (!target.endsWith('.ts') && !target.endsWith('.tsx')) continue;
    targets.push(target);
    const from = layerOf(file);
    const to = layerOf(target);
    if (from === null || to === null || from === to) continue;
    const allowed = below[from];
    if (!allowed) {
      problems.push(`${rel(file)}: folder ui/${from} has no place in the layer table of scripts/tools/checkLayers.mjs`);
    } else if (!allowed.includes(to)) {
      const exception = temporaryExceptions.find((e) => e.from === rel(file) && rel(target).startsWith(e.to + '/'));
      if (exception) usedExceptions.add(exception);
      else problems.push(`${rel(file)} imports ${rel(target)}: ui/${from} may not depend on ui/${to}`);
    }
  }
  graph.set(file, targets);
}

for (const exception of temporaryExceptions) {
  if (!usedExceptions.has(exception)) problems.push(`stale exception ${exception.from} → ${exception.to}: remove it from the list`);
}

// Tarjan's strongly connected components: every component of more than one file is a cycle.
let index = 0;
const indexOf = new Map();
const low = new Map();
const stack = [];
const onStack = new Set();
function visit(file) {
  indexOf.set(file, index);
  low.set(file, index);
  index += 1;
  stack.push(file);
  onStack.add(file);
  for (const next of graph.get(file) ?? []) {
    if (!indexOf.has(next)) {
      visit(next);
      low.set(file, Math.min(low.get(file), low.get(next)));
    } else if (onStack.has(next)) {
      low.set(file, Math.min(low.get(file), indexOf.get(next)));
    }
  }
  if (low.get(file) === indexOf.get(file)) {
    const component = [];
    let member;
    do {
      member = stack.pop();
      onStack.delete(member);
      component.push(member);
    } while (member !== file);
    const selfLoop = (graph.get(file) ?? []).includes(file);
    if (component.length > 1 || selfLoop) {
      problems.push(`import cycle: ${component.map(rel).sort().join(' ↔ ')}`);
    }
  }
}
for (const file of files) if (!indexOf.has(file)) visit(file);

if (problems.length > 0) {
  console.error(problems.join('\n'));
  console.error(`layer check: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log(`layer check: ${files.length} files, no cycle, every import runs down the layers`);
