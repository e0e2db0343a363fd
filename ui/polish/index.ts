export * from './client';
export * from './catalog';
export * from './settingsPage';
export * from './protocol';
export * from './task';
export { usePolishTask, registerPolishing } from './appPolish';
export { PolishWindow } from './window/PolishWindow';
