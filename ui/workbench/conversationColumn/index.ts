export { ConversationColumn } from './ConversationColumn';
export { Brand } from './Brand';
