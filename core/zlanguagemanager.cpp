#include "zlanguagemanager.h"

#include <QFile>

#include "zconfiger.h"

ZLanguageManager::ZLanguageManager()
{
    autoRelease = true;
}

void ZLanguageManager::setLanguage(const QString &language)
{
    m_language = language;
}

QString ZLanguageManager::language() const
{
    return m_language;
}

QString ZLanguageManager::languageFolder() const
{
    return ZConfiger::getApplicationInstallPath() + QStringLiteral("/Language/") + m_language;
}

QStringList ZLanguageManager::translationFiles() const
{
    const QString install = ZConfiger::getApplicationInstallPath();
    const QString folder = languageFolder();
    return {install + QStringLiteral("/translations/qt_") + m_language + QStringLiteral(".qm"),
            install + QStringLiteral("/translations/widgets.qm"),
            folder + QStringLiteral("/zorvane.qm"),
            folder + QStringLiteral("/zorvanecore.qm"),
            folder + QStringLiteral("/zuilib.qm")};
}

QString ZLanguageManager::logoPath() const
{
    const QString prefix = QStringLiteral(":/logo/Resources/logo/Vox_");
    const QString path = prefix + m_language + QStringLiteral(".png");
    if (QFile::exists(path))
        return path;
    return prefix + QStringLiteral("zh_cn.png");
}

QString ZLanguageManager::aboutImagePath() const
{
    return languageFolder() + QStringLiteral("/Image/about.png");
}

QString ZLanguageManager::manualPath() const
{
    return languageFolder() + QStringLiteral("/Zorvane.pdf");
}

QString ZLanguageManager::hotkeyPath() const
{
    return languageFolder() + QStringLiteral("/Hotkey.pdf");
}

QString ZLanguageManager::demoFolder() const
{
    return languageFolder() + QStringLiteral("/Demo");
}

QString ZLanguageManager::commonDemoFolder() const
{
    return ZConfiger::getApplicationInstallPath() + QStringLiteral("/Language/All/Demo");
}

QString templateFolderPath()
{
    return ZConfiger::getAppDataPath() + QStringLiteral("/template/");
}
