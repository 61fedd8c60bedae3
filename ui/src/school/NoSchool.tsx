import { EmptyState } from '../controls/Page';
import { useI18n } from '../i18n/I18nProvider';
import { useSchool } from './SchoolProvider';

/** A page's place when no school is current, or why the schools could not be read. */
export function NoSchool() {
  const { t } = useI18n();
  const { listError } = useSchool();
  if (listError !== null) return <EmptyState icon="home" title={t('noSchool.unreadableTitle')} hint={listError} />;
  return <EmptyState icon="home" title={t('noSchool.title')} hint={t('noSchool.hint')} />;
}
