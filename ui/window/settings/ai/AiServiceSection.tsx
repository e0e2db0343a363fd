// The settings page "AI 服务": provider, address, model and key, with the
// connection test and the provider's model catalogue.
import {
  catalogStatusLine,
  CUSTOM_PROVIDER,
  modelOptionLabel,
  useAiServicePage,
  useModelCatalog,
} from '../../../polish';
import { DEFAULT_AI_BASE_URL, PROVIDER_PRESETS, type AiModelEntry } from '../../../store';
import { Button } from '../../../kit';
import { SettingsGroup, SettingsRow } from '../SettingsGroup';
import './aiService.css';

const CUSTOM_MODEL = '\u0000custom-model';

function onEnter(commit: () => void) {
  return (event: React.KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      commit();
    }
  };
}

export function AiServiceSection() {
  const page = useAiServicePage();
  const { settings } = page;
  const catalog = useModelCatalog(settings, page.dbEpoch, page.editing);

  const listed: readonly AiModelEntry[] = catalog.models.length > 0 ? catalog.models : (page.presetInUse?.models ?? []);
  const currentListed = listed.some((model) => model.id === settings.aiModel);
  const customModelOpen = page.customModelText !== null;

  return (
    <SettingsGroup
      title={
        <>
          AI 服务（AI优化）
          <span className={settings.aiKeyVerified ? 'ai-badge ai-badge-verified' : 'ai-badge'}>
            {settings.aiKeyVerified ? '已验证' : '未验证'}
          </span>
        </>
      }
      footnote="进入此页会刷新当前服务商的模型目录。更换服务地址会清空旧 Key；修改地址、模型或 Key 后需重新测试。"
    >
      <SettingsRow label="服务商">
        <select
          className="field"
          aria-label="AI 服务商"
          value={page.providerKey}
          disabled={page.savingAddressOrKey}
          onChange={(event) => page.pickProvider(event.target.value)}
        >
          {PROVIDER_PRESETS.map((preset) => (
            <option key={preset.key} value={preset.key}>
              {preset.label}
            </option>
          ))}
          <option value={CUSTOM_PROVIDER}>自定义</option>
        </select>
      </SettingsRow>

      <SettingsRow label="Base URL（OpenAI 兼容 /chat/completions）" stacked>
        <input
          className="field ai-input"
          type="url"
          aria-label="AI 服务 Base URL"
          placeholder={DEFAULT_AI_BASE_URL}
          spellCheck={false}
          value={page.addressText}
          onChange={(event) => page.editAddress(event.target.value)}
          onKeyDown={onEnter(() => void page.commitAddress())}
          onBlur={() => void page.commitAddress()}
        />
      </SettingsRow>

      <SettingsRow label="模型" stacked>
        <select
          className="field ai-input"
          aria-label="AI 模型"
          value={customModelOpen ? CUSTOM_MODEL : settings.aiModel}
          onChange={(event) => {
            if (event.target.value === CUSTOM_MODEL) page.openCustomModel();
            else page.pickModel(event.target.value);
          }}
        >
          {!currentListed ? (
            <option value={settings.aiModel}>
              {settings.aiModel === '' ? '请选择或输入模型' : `${settings.aiModel}（当前模型，未在当前列表中）`}
            </option>
          ) : null}
          {listed.map((model) => (
            <option key={model.id} value={model.id}>
              {modelOptionLabel(model)}
            </option>
          ))}
          <option value={CUSTOM_MODEL}>自定义模型…</option>
        </select>
        {customModelOpen ? (
          <input
            className="field ai-input"
            aria-label="自定义模型名"
            placeholder="输入模型 ID"
            spellCheck={false}
            value={page.customModelText ?? ''}
            onChange={(event) => page.editCustomModel(event.target.value)}
          />
        ) : null}
        <div className="ai-catalog-status">
          <span role="status">{catalogStatusLine(catalog.status, catalog.fetchedAt, catalog.message)}</span>
          <Button variant="plain" size="sm" aria-label="刷新模型列表" disabled={!catalog.canRefresh} onClick={catalog.refresh}>
            {catalog.status === 'loading' ? '刷新中…' : '刷新'}
          </Button>
        </div>
      </SettingsRow>

      <SettingsRow label="API Key（仅存本机，不随云同步或备份传出）" stacked>
        <div className="ai-key-line">
          <input
            className="field ai-input"
            type="password"
            autoComplete="off"
            aria-label="API Key"
            placeholder="sk-..."
            spellCheck={false}
            value={page.keyText}
            onChange={(event) => page.editKey(event.target.value)}
            onKeyDown={onEnter(() => void page.commitKey())}
            onBlur={() => void page.commitKey()}
          />
          <Button variant="outline" size="sm" disabled={page.testing || page.keyText.trim() === ''} onClick={() => void page.testConnection()}>
            {page.testing ? '测试中…' : '测试'}
          </Button>
        </div>
      </SettingsRow>
    </SettingsGroup>
  );
}
