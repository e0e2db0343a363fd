export { createSerialChain, type SerialChain } from './serialChain';
export { startTimeLimit, type TimeLimit } from './timeLimit';
export { isComposingKey } from './composing';
export { afterNextPaint } from './afterPaint';
export { readPreference, writePreference } from './localPreference';
