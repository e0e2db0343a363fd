export { createSerialChain, type SerialChain } from './serialChain';
