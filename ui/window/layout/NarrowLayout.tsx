import { MessagesSquare, PauseCircle } from 'lucide-react';
import { Brand, ConversationColumn, useWorkbench } from '../../workbench';
import { AccountFooter } from '../../account';
import { RightColumn } from '../../workbench/rightColumn';
import { IconButton } from '../../kit';
import { CentreColumn } from './CentreColumn';
import { ColumnBoundary } from './ColumnBoundary';
import { Drawer } from './Drawer';

export type DrawerSide = 'left' | 'right' | null;

interface NarrowLayoutProps {
  drawer: DrawerSide;
  onDrawer(side: DrawerSide): void;
  onOpenSettings(): void;
}

/** A header over the centre column; the side columns live in drawers. */
export function NarrowLayout({ drawer, onDrawer, onOpenSettings }: NarrowLayoutProps) {
  const fullscreen = useWorkbench((s) => s.fullscreen);
  const close = () => onDrawer(null);
  return (
    <div className="layout-narrow">
      {!fullscreen && (
        <header className="narrow-header">
          <Brand />
          <span className="narrow-header-actions">
            <IconButton label="对话列表" icon={<MessagesSquare />} onClick={() => onDrawer('left')} />
            <IconButton label="挂起草稿" icon={<PauseCircle />} onClick={() => onDrawer('right')} />
          </span>
        </header>
      )}
      <ColumnBoundary className="layout-centre">
        <CentreColumn />
      </ColumnBoundary>
      <Drawer side="left" label="对话列表" open={drawer === 'left'} onClose={close}>
        <ColumnBoundary>
          <ConversationColumn
            footer={<AccountFooter />}
            onChosen={close}
            onOpenSettings={() => {
              close();
              onOpenSettings();
            }}
          />
        </ColumnBoundary>
      </Drawer>
      <Drawer side="right" label="挂起草稿" open={drawer === 'right'} onClose={close}>
        <ColumnBoundary>
          <RightColumn />
        </ColumnBoundary>
      </Drawer>
    </div>
  );
}
