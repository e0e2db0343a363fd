// The state and actions of the settings page "AI 服务": editable copies of the
// address and key, one save queue, and a single-flight connection test whose
// outcome counts only while nothing it tested has changed.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createSerialChain } from '../../lib';
import { normaliseBaseUrl, presetForBaseUrl, PROVIDER_PRESETS, type AiServiceConfig, type SettingsPatch } from '../../store';
import { useWorkbench } from '../../workbench';
import { AI_REQUEST_TIMEOUT_MS, pingAiService } from '../client';

export const SAVE_FAILED_MESSAGE = 'AI 配置保存失败，请重试';
export const CUSTOM_PROVIDER = 'custom';

/** A mark that belongs to one database epoch and ends with it. */
interface EpochMark {
  epoch: number;
  count: number;
}

export function useAiServicePage() {
  const settings = useWorkbench((s) => s.settings);
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  const { aiBaseUrl, aiApiKey, aiModel } = settings;

  const [addressText, setAddressText] = useState(aiBaseUrl);
  const [keyText, setKeyText] = useState(aiApiKey);
  const [customProviderPicked, setCustomProviderPicked] = useState(false);
  const [customModel, setCustomModel] = useState<{ epoch: number; text: string } | null>(null);
  const [saving, setSaving] = useState<EpochMark>({ epoch: dbEpoch, count: 0 });
  const [testingEpoch, setTestingEpoch] = useState<number | null>(null);

  const open = useRef(true);
  const queue = useRef(createSerialChain()).current;
  const runningTest = useRef<{ controller: AbortController; config: AiServiceConfig; epoch: number } | null>(null);
  const testInFlight = useRef(false);
  const latestTest = useRef(0);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
      runningTest.current?.controller.abort();
    };
  }, []);

  // The copies follow the stored values; a new database also ends the custom pick.
  useEffect(() => {
    setAddressText(aiBaseUrl);
    setCustomProviderPicked(false);
  }, [aiBaseUrl, dbEpoch]);
  // A key typed while an address save runs outlives that save, which empties the stored key.
  // Enter and then leaving the field commit twice: each running save keeps its own mark.
  const keyEdits = useRef(0);
  const addressSavesFrom = useRef<number[]>([]);
  const keyTypedDuringAddressSave = () => addressSavesFrom.current.some((from) => keyEdits.current !== from);
  const shownEpoch = useRef(dbEpoch);
  useEffect(() => {
    const newDatabase = shownEpoch.current !== dbEpoch;
    shownEpoch.current = dbEpoch;
    if (newDatabase || !keyTypedDuringAddressSave()) setKeyText(aiApiKey);
  }, [aiApiKey, dbEpoch]);
  // A test of settings that changed since it started (or of another database) is abandoned.
  useEffect(() => {
    const running = runningTest.current;
    if (!running) return;
    const { config, epoch } = running;
    if (epoch !== dbEpoch || config.baseUrl !== aiBaseUrl || config.apiKey !== aiApiKey || config.model !== aiModel) {
      running.controller.abort();
    }
  }, [aiBaseUrl, aiApiKey, aiModel, dbEpoch]);

  const save = useCallback(
    (patch: SettingsPatch): Promise<boolean> => {
      const epoch = useWorkbench.getState().dbEpoch;
      const marks = patch.aiBaseUrl !== undefined || patch.aiApiKey !== undefined;
      if (marks) setSaving((m) => (m.epoch === epoch ? { epoch, count: m.count + 1 } : { epoch, count: 1 }));
      const run = queue.run(async () => {
        if (!open.current || useWorkbench.getState().dbEpoch !== epoch) return false;
        await useWorkbench.getState().updateSettings(patch);
        return true;
      });
      return run
        .catch(() => {
          if (open.current) useWorkbench.getState().showToast(SAVE_FAILED_MESSAGE, 'error');
          return false;
        })
        .finally(() => {
          if (marks && open.current) setSaving((m) => (m.epoch === epoch ? { epoch, count: m.count - 1 } : m));
        });
    },
    [queue],
  );

  const storedSettings = () => useWorkbench.getState().settings;

  function editAddress(text: string) {
    setAddressText(text);
    // A different address makes the old key useless: the key copy empties at once.
    if (normaliseBaseUrl(text) !== normaliseBaseUrl(storedSettings().aiBaseUrl)) setKeyText('');
  }

  async function commitAddress() {
    const text = addressText;
    if (text === storedSettings().aiBaseUrl) return;
    const from = keyEdits.current;
    addressSavesFrom.current.push(from);
    try {
      if (await save({ aiBaseUrl: normaliseBaseUrl(text) })) {
        setAddressText(storedSettings().aiBaseUrl);
        if (!keyTypedDuringAddressSave()) setKeyText(storedSettings().aiApiKey);
      }
    } finally {
      addressSavesFrom.current.splice(addressSavesFrom.current.indexOf(from), 1);
    }
  }

  function editKey(text: string) {
    keyEdits.current += 1;
    setKeyText(text);
  }

  async function commitKey() {
    const text = keyText;
    if (text === storedSettings().aiApiKey) return;
    if (await save({ aiApiKey: text.trim() })) setKeyText(storedSettings().aiApiKey);
  }

  function pickProvider(key: string) {
    setCustomModel(null);
    if (key === CUSTOM_PROVIDER) {
      setCustomProviderPicked(true);
      return;
    }
    setCustomProviderPicked(false);
    const preset = PROVIDER_PRESETS.find((p) => p.key === key);
    if (!preset || normaliseBaseUrl(preset.baseUrl) === normaliseBaseUrl(storedSettings().aiBaseUrl)) return;
    void save({ aiBaseUrl: preset.baseUrl, aiModel: preset.models[0].id });
  }

  function pickModel(id: string) {
    setCustomModel(null);
    void save({ aiModel: id });
  }

  function openCustomModel() {
    setCustomModel({ epoch: useWorkbench.getState().dbEpoch, text: storedSettings().aiModel });
  }

  function editCustomModel(text: string) {
    setCustomModel({ epoch: useWorkbench.getState().dbEpoch, text });
    void save({ aiModel: text });
  }

  async function testConnection() {
    if (testInFlight.current) return;
    testInFlight.current = true;
    const test = ++latestTest.current;
    const epoch = useWorkbench.getState().dbEpoch;
    setTestingEpoch(epoch);
    try {
      await queue.idle();
      if (!open.current || useWorkbench.getState().dbEpoch !== epoch) return;
      runningTest.current?.controller.abort();
      const { aiBaseUrl: baseUrl, aiModel: model, aiApiKey: apiKey } = storedSettings();
      const config: AiServiceConfig = { baseUrl, model, apiKey };
      const controller = new AbortController();
      runningTest.current = { controller, config, epoch };
      if (apiKey.trim() === '') return;
      let failure: unknown;
      let passed = false;
      try {
        await pingAiService(config, { signal: controller.signal, timeoutMs: AI_REQUEST_TIMEOUT_MS });
        passed = true;
      } catch (error) {
        failure = error;
      }
      const now = storedSettings();
      const counts =
        open.current &&
        useWorkbench.getState().dbEpoch === epoch &&
        !controller.signal.aborted &&
        now.aiBaseUrl === baseUrl &&
        now.aiModel === model &&
        now.aiApiKey === apiKey;
      if (!counts) return;
      if (!(await useWorkbench.getState().setAiConnectionVerified(config, passed, epoch))) return;
      const { showToast } = useWorkbench.getState();
      if (passed) showToast('连接测试成功，Key 已验证', 'success');
      else showToast((failure instanceof Error && failure.message) || '连接测试失败', 'error');
    } finally {
      testInFlight.current = false;
      runningTest.current = null; // tests run one at a time, so this one was the running one
      if (latestTest.current === test && open.current) setTestingEpoch(null);
    }
  }

  const presetInUse = presetForBaseUrl(aiBaseUrl);
  const savingAddressOrKey = saving.epoch === dbEpoch && saving.count > 0;
  return {
    settings,
    dbEpoch,
    addressText,
    keyText,
    providerKey: customProviderPicked || !presetInUse ? CUSTOM_PROVIDER : presetInUse.key,
    presetInUse,
    customModelText: customModel?.epoch === dbEpoch ? customModel.text : null,
    savingAddressOrKey,
    testing: testingEpoch === dbEpoch,
    /** The address or key being typed or saved: the catalogue waits for it. */
    editing: savingAddressOrKey || addressText !== aiBaseUrl || keyText !== aiApiKey,
    editAddress,
    commitAddress,
    editKey,
    commitKey,
    pickProvider,
    pickModel,
    openCustomModel,
    editCustomModel,
    testConnection,
  };
}
