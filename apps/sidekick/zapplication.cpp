#include "zapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include "sidekicker.h"
#include "platform/zconfig/zconfiger.h"

ZApplication::ZApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

QString ZApplication::guardName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder + QStringLiteral("/SidekickAPP");
}

bool ZApplication::isAlreadyRunning()
{
    {
        QLocalSocket probe;
        probe.connectToServer(guardName(), QIODevice::ReadWrite);
        if (probe.waitForConnected(kProbeMs)) {
            probe.abort();
            return true;
        }
    }
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by an instance that ended without cleaning up
    QLocalServer::removeServer(guardName());
    server->listen(guardName());
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
        }
        if (Sidekicker *window = Sidekicker::instance()) {
            window->showNormal();
            window->activateWindow();
        }
    });
    return false;
}

QString sidekickLanguage()
{
    QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"), QStringLiteral("Zorvane Vox"));
    QString language = user.value(QStringLiteral("Language")).toString();
    if (language.isEmpty())
        language = ZConfiger::instance()->getConfigString(QStringLiteral("Language"));
    if (language.isEmpty())
        language = QStringLiteral("zh_cn");
    return language.toLower();
}

QString sidekickTranslationFile(const QString &language)
{
    if (language == QLatin1String("en"))
        return QStringLiteral("//Language//en//sidekick.qm");
    if (language == QLatin1String("ru"))
        return QStringLiteral("//Language//ru//sidekick.qm");
    return QStringLiteral("//translations//qt_zh_CN.qm");
}

QTranslator *installSidekickTranslation(QCoreApplication *application, const QString &language)
{
    const QString file = sidekickTranslationFile(language);
    auto *translator = new QTranslator(application);
    bool loaded = translator->load(QCoreApplication::applicationDirPath() + file);
    // The main program's dialogs speak Chinese through the same fallback
    if (!loaded && file.endsWith(QLatin1String("qt_zh_CN.qm")))
        loaded = translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
