#include "base/core/zlanguagemanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/zconfig/zconfiger.h"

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
    return {install + QStringLiteral("/translations/") + toolkitTranslationName() + QStringLiteral(".qm"),
            install + QStringLiteral("/translations/widgets.qm"),
            folder + QStringLiteral("/zorvane.qm"),
            folder + QStringLiteral("/zorvanecore.qm"),
            folder + QStringLiteral("/zuilib.qm")};
}

QString ZLanguageManager::toolkitTranslationName() const
{
    const QString language = m_language.toLower();
    if (language == QLatin1String("zh_cn"))
        return QStringLiteral("qt_zh_CN");
    return QStringLiteral("qt_") + (language.isEmpty() ? QStringLiteral("en") : m_language);
}

QList<QTranslator *> ZLanguageManager::installTranslators(QCoreApplication *application) const
{
    QList<QTranslator *> installed;
    const QStringList files = translationFiles();
    for (int i = 0; i < files.size(); ++i) {
        auto *translator = new QTranslator(application);
        // Missing files are no error: the built-in texts stay
        bool loaded = translator->load(files.at(i), QString(), QString(), QString());
        if (!loaded && i == 0)
            loaded = translator->load(toolkitTranslationName(), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
        application->installTranslator(translator);
        installed << translator;
    }
    return installed;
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
