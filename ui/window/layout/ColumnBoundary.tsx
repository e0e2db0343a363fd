import { Component, type ErrorInfo, type ReactNode } from 'react';

interface ColumnBoundaryProps {
  children: ReactNode;
  /** Classes of the column's place in the layout, so the notice fills the same room. */
  className?: string;
  /** How the notice's button reloads; the page reload unless a test says otherwise. */
  onReload?(): void;
}

/**
 * Keeps a column that fails to render (a record from sync or import it cannot show)
 * from blanking the window: the column shows a notice with a reload, the rest works on.
 */
export class ColumnBoundary extends Component<ColumnBoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('[layout] column failed to render:', error, info.componentStack);
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const reload = this.props.onReload ?? (() => window.location.reload());
    return (
      <div className={['column-error', this.props.className].filter(Boolean).join(' ')} role="alert">
        <p>此栏显示出错，部分记录可能格式不正确。</p>
        <button type="button" className="column-error-reload" onClick={reload}>
          重新加载
        </button>
      </div>
    );
  }
}
