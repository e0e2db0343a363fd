import { MainWindow } from './layout';
import './MainLayout.css';

/** The main window: the column layout, drawers, window shortcuts and settings dialog live in ./layout. */
export function MainLayout() {
  return <MainWindow />;
}
