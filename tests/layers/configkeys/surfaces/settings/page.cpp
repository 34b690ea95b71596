#include "surfaces/settings/page.h"

#include <QSettings>

#include "base/core/zfileinimanager.h"
#include "zconfiger.h"

namespace page {
// Key and object name of each box
const std::pair<const char *, const char *> Checks[] = {
    {"AutoRun", "chkAutoRun"},
    {"Unattended", "chkUnattended"},
};
const char *const Cards[] = {"First", "Second"};

QString cardKey(int card)
{
    return QStringLiteral("Card%1Name").arg(card);
}

bool flag(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}
} // namespace page

void Page::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    for (int i = 0; i < 2; ++i) {
        const QString key = QLatin1String(page::Checks[i].first);
        if (box(i)->isChecked() != config->getConfigBool(key))
            settings.insert(key, box(i)->isChecked());
    }
    for (int card = 1; card <= 3; ++card)
        settings.insert(page::cardKey(card), name(card));
    // Written, and nothing reads it
    settings.insert(QStringLiteral("PageOnly"), 1);
    settings[QStringLiteral("Volume")] = m_volume->value();
}

void Page::load()
{
    for (const char *key : page::Cards)
        ZConfiger::instance()->setConfigValue(QLatin1String(key), 0);
    m_first->setChecked(page::flag("First"));
    m_second->setChecked(page::flag("Second"));
    m_name->setText(ZConfiger::instance()->getConfigString(QStringLiteral("Card2Name")));
    QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"), QStringLiteral("Zorvane Vox"));
    m_shown->setText(user.value(QStringLiteral("Shown")).toString());
    ZFileIniManager::setValue(QStringLiteral("Shown"), QString());
    ZConfiger::instance()->setConfigValue(ZConfigKey::Interval, 10);
}
