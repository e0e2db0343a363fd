// Content and vocabularies that ship with the application. The built-in records are
// seeded into each new corpus database once; their ids are fixed so that seeding,
// migration and sync recognise them on every device. Texts are stored exactly as
// written here, down to blanks, dashes and quotation marks.
import type { Favorite, FixedVersion } from './types';

export interface ColorLabel {
  key: string;
  label: string;
  color: string;
}

/** Conversation colour labels, in the order of the colour picker's swatches. */
export const COLOR_LABELS: readonly ColorLabel[] = [
  { key: '', label: '无', color: 'transparent' },
  { key: 'gray', label: '灰', color: '#9aa0a6' },
  { key: 'red', label: '红', color: '#e5484d' },
  { key: 'orange', label: '橙', color: '#f2820d' },
  { key: 'yellow', label: '黄', color: '#f5c518' },
  { key: 'green', label: '绿', color: '#30a46c' },
  { key: 'blue', label: '蓝', color: '#3b82f6' },
  { key: 'purple', label: '紫', color: '#8b5cf6' },
];

/** The sign shown on the swatch of the empty colour key. */
export const NO_COLOR_SIGN = '∅';

/** A key from a newer version or another device shows no colour, like the empty key. */
export function conversationColor(key: string | null | undefined): string {
  return COLOR_LABELS.find((label) => label.key === key)?.color ?? 'transparent';
}

export const EDITOR_TEXT_COLOR_PRESETS: readonly string[] = ['#5f6b63', '#4a5568', '#6b5d4f', '#5d5566', '#44474a', '#4f6367'];
export const MARKDOWN_ACCENT_COLOR_PRESETS: readonly string[] = ['#1f2023', '#3b3b3b', '#5b6b7b', '#2f6f4f', '#8a5a2b', '#7a3b8f'];

export const BUILTIN_FIXED_REGULAR_ID = 'builtin-fixed-regular';
export const BUILTIN_FIXED_SAVE_TOKEN_ID = 'builtin-fixed-save-token';

export const REGULAR_FIXED_NAME = '常规';
export const REGULAR_FIXED_CONTENT = '执行任务前，请阅读并严格遵循项目规则和全局规则；如有冲突，以项目规则为准。';

const SAVE_TOKEN_CONTENT = [
  '在满足任务要求并完成必要验证的前提下，尽量降低整体额度消耗或API 总费用，涵盖所有 Agent 的上下文、推理、协调、汇总及重试开销。',
  '',
  '简单任务直接处理。对于可独立完成的子任务，若预计使用子 Agent 更节省额度或费用，可自主委派；判断不清时自行处理，无需专门分析成本。',
  '',
  '根据子任务难度，选择足够胜任且成本较低的模型与思考强度，两者均不得高于我当前设置。无法确认上限时，仅使用平台明确保证不超出上限的继承设置，否则自行处理。',
  '',
  '仅获取和传递必要信息，避免重复调查、无效拆分、盲目重试及冗长汇报。',
].join('\n');

export type BuiltinFixedVersion = Pick<FixedVersion, 'id' | 'name' | 'content'>;

/** In seeding order. */
export const BUILTIN_FIXED_VERSIONS: readonly BuiltinFixedVersion[] = [
  { id: BUILTIN_FIXED_REGULAR_ID, name: REGULAR_FIXED_NAME, content: REGULAR_FIXED_CONTENT },
  {
    id: 'builtin-fixed-deploy',
    name: '直接上线',
    content: REGULAR_FIXED_CONTENT + '完成后，请自行检查与验证，确认无误后直接上线，无需人工复核。',
  },
  { id: BUILTIN_FIXED_SAVE_TOKEN_ID, name: '节省Token', content: SAVE_TOKEN_CONTENT },
];

export type BuiltinFavorite = Pick<Favorite, 'id' | 'title' | 'content'>;

/** In seeding order. */
export const BUILTIN_FAVORITES: readonly BuiltinFavorite[] = [
  {
    id: 'builtin-fav-regular',
    title: '无人值守',
    content: '请按无人值守方式推进当前任务。开工前快速核对目标、范围、约束和验收标准，将当前能够识别、且必须由我决定的问题集中一次性问完；无需澄清则直接执行。获得必要答复后，默认我不在线，在既有授权范围内自主完成后续工作和必要验证，持续推进到约定交付完成。常规技术选择、排错和可逆调整自行处理，必要时采用合理假设并记录，不为阶段汇报、一般不确定性或局部失败停下来等待确认。遇到局部阻碍，先推进不受影响的工作，避免原地反复重试；不得自行扩大范围或突破权限。只有全部剩余工作确实被阻断、且无法在现有授权内解决时才停止，保存进度并集中列出阻碍及需要我提供的内容。最后简要报告实际成果、验证结果和未完成事项。',
  },
  {
    id: 'builtin-fav-plan',
    title: '方案整理',
    content: [
      '请把我们已探讨确定的方案，整理为一份完整、独立、自包含的 Markdown 文档。',
      '',
      '内容要求：',
      '',
      '任何 AI 无需额外背景即可直接理解并执行——将必要的上下文、目标、约束、方案细节全部写入正文；',
      '结构清晰：包含背景/目标、方案概述、涉及模块与文件、实现步骤、风险与注意事项。',
      '输出要求：',
      '',
      '正文即最终可用内容，我只需「全选 → 复制 → 粘贴 → 发送」，无需任何二次编辑或拼接；',
      '一次性完整输出，不分段、不截断、不附加任何说明性旁白。',
    ].join('\n'),
  },
  {
    id: 'builtin-fav-minimal',
    title: '极简回复',
    content: '请重新以极简方式回复：仅输出关键结论与最终结果，省略过程、推理与铺垫；如需我协助或确认，也用最少的话说清所需操作即可。',
  },
  {
    id: 'builtin-fav-progress',
    title: '事项推进',
    content: [
      '请根据已有聊天、项目记录和当前实际状态，从上次中断处继续推进原任务，沿用已有目标、约束和验收标准。',
      '',
      '先快速核对已完成内容、剩余工作和中断操作的实际结果，保留现有成果，避免重复执行。随后在既有授权范围内直接开展下一步，持续完成实现与必要验证，推进到约定交付完成，不要只停留在总结或计划。',
      '',
      '遇到能自行解决的问题就自行处理；确实需要我补充关键信息或授权时，提出具体问题，同时继续推进不受影响的工作。交付时简要说明实际完成内容、验证结果和剩余问题。',
    ].join('\n'),
  },
  {
    id: 'builtin-fav-feature',
    title: '功能探讨',
    content: [
      '现在进入功能探讨阶段，请由你主动提问，帮助我把想法梳理成清晰、可实现、可验收的需求。',
      '',
      '充分利用已有上下文，避免重复询问已经明确的信息。每轮只问 1–3 个最关键的问题，根据我的回答逐步深入。先弄清谁在什么场景下遇到了什么问题、希望达到什么效果，再讨论核心流程、功能边界、优先级和限制。',
      '',
      '问题尽量具体、容易回答；必要时提供选项，并简短说明各自的取舍。发现矛盾、遗漏或更简单的方案时直接指出，帮助我判断，不要一味附和或擅自扩展功能。',
      '',
      '当前只讨论需求，不修改代码或开始实现。信息足够后，汇总功能目标、核心流程、本期范围、验收标准和未决问题，交给我确认。',
      '',
      '现在从最需要确认的问题开始问我。',
    ].join('\n'),
  },
  {
    id: 'builtin-fav-handoff',
    title: '项目交接',
    content: [
      '请为当前项目生成一份 Markdown 交接文件，供另一个对话窗口接手执行，使其不依赖本次聊天也能继续推进任务。',
      '',
      '先结合已有聊天、项目文档和必要的只读检查，核实当前状态。默认保存到项目根目录的 HANDOFF.md；如已有同名文件，生成带时间戳的新文件，保留原文件。',
      '',
      '交接文件应包含：',
      '',
      '1. 任务目标：原始需求、最新调整、交付内容和验收标准。',
      '2. 约束与决策：适用的项目规则、已确认方案、重要取舍、授权范围和待确认问题。',
      '3. 当前状态：项目绝对路径；如使用 Git，记录当前分支、提交和未提交修改，说明需要保留的已有成果。',
      '4. 工作进度：哪些已完成、哪些进行中、哪些尚未开始，当前阻碍是什么；注明中断操作和运行中任务的实际状态，避免重复执行。',
      '5. 关键资料：相关文件、模块、入口、文档及其用途，以及必要的环境配置和启动方式。不要写入密钥或凭据。',
      '6. 验证记录：实际执行过的检查或测试、对应版本、结果和未验证事项，准确区分实现完成、验证通过与发布上线。',
      '7. 后续执行：按优先级列出具体下一步、依赖和检查方式，明确新窗口接手后首先应该做什么。',
      '',
      '内容以接手执行所需的信息为准，简洁但保留关键细节。无法确认的信息标注“待核实”，不要把计划写成已完成，也不要使用依赖旧聊天才能理解的指代。',
      '',
      '本次只生成交接文件，不继续实现或改动其他项目文件，保留现有修改和运行状态。完成后给出文件绝对路径，并附上一段可直接发给新窗口的接手指令，要求它先读取交接文件及适用的项目规则，核对实际状态后继续执行。',
    ].join('\n'),
  },
];

export const BUILTIN_PLAN_FAVORITE_ID = 'builtin-fav-plan';

/** Names and titles of older versions that the start-up migrations recognise. */
export const LEGACY_VOCABULARY = {
  /** A fixed version with this name becomes the regular built-in, once, during seeding. */
  longTaskFixedName: '长任务',
  /** A favourite with this title and the plan built-in's content is retitled. */
  planFavoriteTitle: '探讨的方案整理成MD',
} as const;
