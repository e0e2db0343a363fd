import { render, screen, cleanup } from '@testing-library/react';
import { createElement, type ComponentType } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import * as lucide from 'lucide-react';
import { afterEach, describe, expect, it } from 'vitest';
import { Icon } from './Icon';
import { ICON_OUTLINES, iconRules, iconSprite, type IconName } from './icons';

afterEach(cleanup);

const names = Object.keys(ICON_OUTLINES) as IconName[];
const componentName = (name: string) => name.replace(/(^|-)(\w)/g, (_, __, c: string) => c.toUpperCase());

describe('icons', () => {
  it.each(names)('%s draws the outline of the Lucide icon of that name', (name) => {
    const component = (lucide as unknown as Record<string, ComponentType>)[componentName(name)];
    expect(component).toBeDefined();
    const inner = renderToStaticMarkup(createElement(component)).replace(/^<svg[^>]*>/, '').replace(/<\/svg>$/, '');
    expect(ICON_OUTLINES[name]).toBe(inner);
  });

  it('draws every icon in one well-formed sprite, outlined over filled, each with its own cell', () => {
    const sprite = new DOMParser().parseFromString(iconSprite(), 'image/svg+xml');
    expect(sprite.querySelector('parsererror')).toBeNull();
    const cells = [...sprite.documentElement.children];
    expect(cells).toHaveLength(2 * names.length);
    expect(cells.filter((cell) => cell.getAttribute('fill') === '#000')).toHaveLength(names.length);
    const rules = iconRules();
    expect(rules.match(/url\(/g)).toHaveLength(1);
    const positions = names.map((name) => new RegExp(`\\.icon-${name}\\{--icon-cell:([\\d.]+)%\\}`).exec(rules)?.[1]);
    expect(positions[0]).toBe('0.0000');
    expect(positions.at(-1)).toBe('100.0000');
    expect(new Set(positions).size).toBe(names.length);
  });

  it('is hidden from assistive technology unless it has a label', () => {
    const { container } = render(
      <>
        <Icon name="star" filled />
        <Icon name="pin" label="已置顶" />
      </>,
    );
    expect(container.querySelector('.icon-star.icon-filled')!.getAttribute('aria-hidden')).toBe('true');
    expect(screen.getByRole('img', { name: '已置顶' }).className).toBe('icon icon-pin');
    expect(document.querySelectorAll('style[data-icons]')).toHaveLength(1);
  });
});
