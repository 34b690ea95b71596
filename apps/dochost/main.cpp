// DocHost "Zorvane" <server name> <transfer key>: the office document player. Started by the
// library's office server on a hidden desktop, once per transfer; serves that one transfer and ends.
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include "dochost.h"
#include "base/core/zcrashhandler.h"
#include "zdochostlog.h"
#include "apps/pagehost/zfilelogger.h"
#include "zwindowhelper.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane Vox"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString dumps = data + QStringLiteral("/dump");
    QDir().mkpath(dumps);
    OpenUnhandledException(false, dumps.toLocal8Bit().constData(),
                           QStringLiteral("%1_%2_%3")
                               .arg(QStringLiteral("ZorvaneVox"), QStringLiteral("DocHost"), QStringLiteral("4.8.0.19560"))
                               .toLocal8Bit()
                               .constData());
    const QStringList words = app.arguments().mid(1);
    // Served only as the office server starts it.
    if (words.size() != 3 || words.at(0) != QLatin1String("Zorvane"))
        return 0;
    const QString serverName = words.at(1);
    const QString transferKey = words.at(2);
    int result = 0;
    {
        ZFileLogger logger(data + QStringLiteral("/Log/Office/"));
        const QString desktop = Win32APIHelper::desktopName(Win32APIHelper::currentDesktop());
        dochostlog::entry([&](QDebug &stream) {
            stream << "Office 请求解析: " << "服务器名：" << serverName.toUtf8().constData() << "当前桌面名:" << desktop;
        });
        DocHost host(serverName, transferKey);
        result = app.exec();
    }
    return result;
}
