export { createLayoutSlice, type LayoutSlice } from './layoutSlice';
