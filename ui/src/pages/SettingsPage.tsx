import type { ReactNode } from 'react';
import { Page } from '../controls/Page';
import { useI18n } from '../i18n/I18nProvider';
import { languageOptions } from '../i18n/language';
import { textSizeOptions, themeOptions, useTextSize, useTheme, type TextSize, type ThemeChoice } from '../appearance/preferences';
import { OptionCards } from './settings/OptionCards';
import { SoftwareUpdatePanel } from './settings/SoftwareUpdatePanel';
import './settings/settings.css';

const previewSizes: Record<TextSize, number> = { sm: 14, md: 16, lg: 19, xl: 22 };

function SettingsPanel({ title, meta, children }: { title: string; meta: string; children: ReactNode }) {
  return (
    <div className="panel settings-panel">
      <div className="panel-head">
        <span className="panel-title">{title}</span>
        <span className="panel-meta">{meta}</span>
      </div>
      <div className="settings-panel-body">{children}</div>
    </div>
  );
}

function ThemeSwatch({ theme }: { theme: ThemeChoice }) {
  return (
    <span className={`theme-swatch theme-swatch-${theme}`} aria-hidden="true">
      <span className="theme-swatch-panel" />
      <span className="theme-swatch-bar" />
    </span>
  );
}

export default function SettingsPage() {
  const { t, language, setLanguage } = useI18n();
  const [theme, setTheme] = useTheme();
  const [textSize, setTextSize] = useTextSize();
  return (
    <Page title={t('nav.settings')} description={t('settings.desc')}>
      <SettingsPanel title={t('settings.language')} meta={t('settings.languageMeta')}>
        <OptionCards
          ariaLabel={t('settings.languageAria')}
          current={language}
          onChoose={setLanguage}
          options={languageOptions.map((option) => ({ value: option.code, label: option.label, sample: option.code.toUpperCase() }))}
        />
      </SettingsPanel>
      <SettingsPanel title={t('settings.appearance')} meta={t('settings.appearanceMeta')}>
        <OptionCards
          ariaLabel={t('settings.themeAria')}
          current={theme}
          onChoose={setTheme}
          options={themeOptions.map((option) => ({
            value: option.value,
            label: t(option.labelKey),
            sample: t(option.hintKey),
            preview: <ThemeSwatch theme={option.value} />,
          }))}
        />
      </SettingsPanel>
      <SettingsPanel title={t('settings.textSize')} meta={t('settings.textSizeMeta')}>
        <OptionCards
          ariaLabel={t('settings.textSize')}
          current={textSize}
          onChoose={setTextSize}
          options={textSizeOptions.map((option) => ({
            value: option.value,
            label: t(option.labelKey),
            sample: option.sample,
            preview: (
              <span className="text-size-preview" style={{ fontSize: previewSizes[option.value] }} aria-hidden="true">
                Aa
              </span>
            ),
          }))}
        />
        <p className="settings-hint">{t('settings.textSizeHint')}</p>
      </SettingsPanel>
      <SoftwareUpdatePanel />
    </Page>
  );
}
