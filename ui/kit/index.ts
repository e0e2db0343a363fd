// Leaf building blocks any feature may use: dialog primitives and the app identity.
import './field.css';

export { Button, IconButton, type ButtonProps, type ButtonVariant, type IconButtonProps } from './Button';
export { Icon, type IconProps } from './Icon';
export { type IconName } from './icons';
export { ConfirmDialog, type ConfirmDialogProps } from './ConfirmDialog';
export { Modal, type ModalFrame, type ModalProps } from './Modal';
export { PopoverMenu, type PopoverAnchor, type PopoverMenuItem, type PopoverMenuProps } from './PopoverMenu';
export { ToastStack, type ToastItem, type ToastStackProps } from './ToastStack';
export { INITIAL_FOCUS_ATTR, focusableWithin, focusElement, isFocusable } from './focus';
export { DRAG_KEEP_VISIBLE, MIN_DRAG_VIEWPORT_WIDTH, RESIZE_KEY_STEP, type Rect } from './geometry';
export { APP_NAME, APP_VERSION, APP_TITLE } from './identity';
