import { render, screen, cleanup } from '@testing-library/react';
import { createElement, type ComponentType } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import * as lucide from 'lucide-react';
import { afterEach, describe, expect, it } from 'vitest';
import { Icon } from './Icon';
import { ICON_OUTLINES, iconRules, iconSvg, type IconName } from './icons';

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

  it('gives every icon a well-formed image, outlined and filled', () => {
    for (const name of names) {
      for (const filled of [false, true]) {
        const svg = new DOMParser().parseFromString(iconSvg(name, filled), 'image/svg+xml');
        expect(svg.querySelector('parsererror')).toBeNull();
        expect(svg.documentElement.getAttribute('fill')).toBe(filled ? '#000' : 'none');
      }
      expect(iconRules()).toContain(`.icon-${name}{--icon-mask:url("data:image/svg+xml,`);
      expect(iconRules()).toContain(`.icon-${name}.icon-filled{`);
    }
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
