// PageHost: renders one web page item of the application library. Arguments: the library's server
// name and the transfer key; the page settings come over the socket.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTranslator>
#include <memory>
#include <unistd.h>

#include "model/media/browserparams.h"
#include "pagehosthooks.h"
#include "zbrowsercontrol.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zcrashhandler.h"
#include "zfilelogger.h"

namespace pagehostmain {
constexpr char Version[] = "4.8.0.19560";

QString translationFile(const QString &language)
{
    const QString lower = language.toLower();
    if (lower == QLatin1String("en") || lower == QLatin1String("ru"))
        return QStringLiteral("//Language//%1//pagehost.qm").arg(lower);
    return QStringLiteral("//translations//qt_zh_CN.qm");
}
} // namespace pagehostmain

int main(int argc, char *argv[])
{
    ZConfiger *config = ZConfiger::instance();
    config->loadConfig();
    if (config->getConfigBool(QStringLiteral("UseOpenGLES")))
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The engine shares its contexts with the widgets that show it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's sandbox cannot run as root.
    const bool sandboxOff = geteuid() == 0;
    if (sandboxOff)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");

    QApplication app(argc, argv);
    PageHostHooks::run(PageHostHooks::startup());

    QTranslator translator;
    translator.load(QCoreApplication::applicationDirPath()
                    + pagehostmain::translationFile(config->getConfigString(QStringLiteral("Language"))));
    QCoreApplication::installTranslator(&translator);

    QCoreApplication::setApplicationName(QStringLiteral("Zorvane Vox"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const int dumpLevel = config->getConfigInt(QStringLiteral("DumpLevel"));
    if (dumpLevel > 0) {
        const QString dumps = data + QStringLiteral("/dump");
        QDir().mkpath(dumps);
        const QString prefix = QStringLiteral("%1_%2_%3").arg(QStringLiteral("ZorvaneVox"), QStringLiteral("PageHost"),
                                                             QLatin1String(pagehostmain::Version));
        OpenUnhandledException(dumpLevel == 2, dumps.toLocal8Bit().constData(), prefix.toLocal8Bit().constData());
    }
    auto logger = std::make_unique<ZFileLogger>(data + QStringLiteral("/Log/Browser/"));
    if (sandboxOff)
        writeLog("sandbox off (root)");

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        writeLog("needs two arguments: server name, transfer key");
        return 2;
    }
    // The heartbeat limit, shortened by tests only
    const int heartbeat = qEnvironmentVariableIntValue("ZV_PAGEHOST_HEARTBEAT_MS");
    auto control = std::make_unique<ZBrowserControl>(arguments.at(1), arguments.at(2),
                                                     heartbeat > 0 ? heartbeat : ZBrowserControl::HeartbeatLimitMs);
    const int code = app.exec();
    PageHostHooks::run(PageHostHooks::exit());
    control.reset();
    logger.reset();
    return code;
}
