export { CUSTOM_PROVIDER, SAVE_FAILED_MESSAGE, useAiServicePage } from './useAiServicePage';
