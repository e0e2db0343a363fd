import { afterEach, describe, expect, it } from 'vitest';
import { isDialogOpen, isForeignTextEntry, isSearchShortcut } from './dispatchRules';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('isSearchShortcut', () => {
  it.each([
    [{ key: 'f', ctrlKey: true, metaKey: false, altKey: false, shiftKey: false }, true],
    [{ key: 'F', ctrlKey: false, metaKey: true, altKey: false, shiftKey: false }, true],
    [{ key: 'f', ctrlKey: true, metaKey: false, altKey: false, shiftKey: true }, false],
    [{ key: 'f', ctrlKey: true, metaKey: false, altKey: true, shiftKey: false }, false],
    [{ key: 'f', ctrlKey: false, metaKey: false, altKey: false, shiftKey: false }, false],
  ])('%j → %s', (event, expected) => {
    expect(isSearchShortcut(event)).toBe(expected);
  });
});

describe('isDialogOpen', () => {
  it.each([
    ['<div role="dialog"></div>', true],
    ['<div role="alertdialog"></div>', true],
    ['<div role="region"></div>', false],
  ])('%s → %s', (html, expected) => {
    document.body.innerHTML = html;
    expect(isDialogOpen()).toBe(expected);
  });
});

describe('isForeignTextEntry', () => {
  it.each([
    ['<input id="t">', true],
    ['<input id="t" type="search">', true],
    ['<input id="t" type="checkbox">', false],
    ['<textarea id="t"></textarea>', true],
    ['<div contenteditable="true"><p id="t">x</p></div>', true],
    ['<div contenteditable="false"><p id="t">x</p></div>', false],
    ['<button id="t">x</button>', false],
    ['<div class="editor"><div contenteditable="true"><p id="t">x</p></div></div>', false],
  ])('%s → %s', (html, expected) => {
    document.body.innerHTML = html;
    const editor = document.querySelector('.editor');
    expect(isForeignTextEntry(document.getElementById('t'), editor)).toBe(expected);
  });
});
