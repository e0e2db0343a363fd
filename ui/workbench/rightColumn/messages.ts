// Texts shown in the item dialog's error line when its context went stale.
export const ACCOUNT_SWITCHED_CREATE = '账号已切换，请重新打开新增';
export const CONVERSATION_SWITCHED_CREATE = '当前对话已切换，请重新确认后创建';
export const CONTENT_EMPTY = '正文不能为空';
export const ACCOUNT_SWITCHED_EDIT = '账号已切换，请重新打开编辑';
export const CONVERSATION_SWITCHED_EDIT = '当前对话已切换，请重新打开编辑';
export const SAVE_FAILED = '保存失败，请重试';
