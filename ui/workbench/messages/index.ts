export { MessageArea } from './MessageArea';
export { MarkdownView } from './MarkdownView';
export { messagePreview, type MessagePreview } from './messagePreview';
export { formatTimestamp } from './formatTimestamp';
