export { beginStartup, Root } from './Root';
