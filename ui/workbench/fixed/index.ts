export { createFixedSlice, FIXED_COPIED, type FixedSlice } from './fixedSlice';
export { FixedSelector } from './FixedSelector';
export { FixedPoolDialog, FixedPoolPanel } from './FixedPoolDialog';
export { fixedPreview, fixedVersionChanges, type FixedVersionChanges } from './versionEdit';
