export { aiOptimizeBlockReason } from './aiOptimizeBlockReason';
