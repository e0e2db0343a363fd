export { createSerialChain, type SerialChain } from './serialChain';
export { isComposingKey } from './composing';
