export * from './client';
export * from './catalog';
export * from './settingsPage';
export * from './protocol';
