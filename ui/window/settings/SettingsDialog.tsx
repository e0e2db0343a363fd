import { useState } from 'react';
import { APP_VERSION } from '../../kit';
import { Modal } from '../../kit';
import { SETTINGS_SECTIONS, type SettingsSectionKey } from './sections';
import './settings.css';

/**
 * The settings dialog. Keep it mounted with the main window: the chosen
 * section survives closing and opening again.
 */
export function SettingsDialog({
  open,
  onClose,
  returnFocusFallback,
}: {
  open: boolean;
  onClose(): void;
  /** Where the focus goes on closing when the element that opened the dialog is gone. */
  returnFocusFallback?: () => HTMLElement | null;
}) {
  const [chosen, setChosen] = useState<SettingsSectionKey>(SETTINGS_SECTIONS[0].key);
  const section = SETTINGS_SECTIONS.find((s) => s.key === chosen) ?? SETTINGS_SECTIONS[0];
  const { Content } = section;

  return (
    <Modal
      open={open}
      title="设置"
      titleExtra={<span className="settings-version">v{APP_VERSION}</span>}
      width={780}
      draggable
      flushBody
      onClose={onClose}
      returnFocusFallback={returnFocusFallback}
    >
      <div className="settings-body">
        <nav className="settings-nav" aria-label="设置分区">
          {SETTINGS_SECTIONS.map(({ key, label, icon: Icon }) => (
            <button
              key={key}
              type="button"
              className="settings-nav-item"
              aria-current={key === section.key ? 'page' : undefined}
              onClick={() => setChosen(key)}
            >
              <Icon aria-hidden="true" />
              {label}
            </button>
          ))}
        </nav>
        <div className="settings-content">
          <Content />
        </div>
      </div>
    </Modal>
  );
}
