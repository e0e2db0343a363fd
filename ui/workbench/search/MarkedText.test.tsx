import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MarkedText } from './MarkedText';

afterEach(cleanup);

describe('MarkedText', () => {
  it('marks each occurrence on the pale yellow background and keeps the text whole', () => {
    const { container } = render(<MarkedText text="<b>xABCx abc</b>" query="abc" />);
    const marks = [...container.querySelectorAll('mark')];
    expect(marks.map((m) => m.textContent)).toEqual(['ABC', 'abc']);
    expect(marks[0].style.background).toBe('rgb(255, 242, 168)');
    expect(container.textContent).toBe('<b>xABCx abc</b>');
    expect(container.querySelector('b')).toBeNull();
  });
});
