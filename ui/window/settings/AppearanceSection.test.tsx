import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { AppearanceSection } from './AppearanceSection';
import { stubWorkbench } from './testStore';

afterEach(cleanup);

describe('appearance section', () => {
  it('writes colours and the font size at once and shows the current size', () => {
    const store = stubWorkbench();
    render(<AppearanceSection />);
    fireEvent.click(screen.getByRole('radio', { name: '选择颜色 #6b5d4f' }));
    expect(store.updateSettings).toHaveBeenLastCalledWith({ editorTextColor: '#6b5d4f' });
    fireEvent.change(screen.getByLabelText('自定义 Markdown 渲染颜色'), { target: { value: '#abcdef' } });
    expect(store.updateSettings).toHaveBeenLastCalledWith({ markdownAccentColor: '#abcdef' });

    expect(screen.getByText('25px')).toBeTruthy();
    const slider = screen.getByRole('slider', { name: /编辑框字体大小/ }) as HTMLInputElement;
    expect([slider.min, slider.max, slider.step]).toEqual(['12', '64', '1']);
    fireEvent.change(slider, { target: { value: '31' } });
    expect(store.updateSettings).toHaveBeenLastCalledWith({ editorFontSize: 31 });
    expect(screen.getByText('31px')).toBeTruthy();
  });
});
