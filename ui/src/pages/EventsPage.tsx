import { Page } from '../controls/Page';
import { useI18n } from '../i18n/I18nProvider';

export default function EventsPage() {
  const { t } = useI18n();
  return <Page title={t('nav.events')} />;
}
