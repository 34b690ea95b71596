#include "pagehostfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <cstring>

#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zthreadhelper.h"
#include "zvtestenv.h"

namespace pagehostfixture {
// The engine in this process, too: contexts shared, no sandbox as root, software scene offscreen.
const bool engineReady = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    return true;
}();
} // namespace pagehostfixture

LocalPages::LocalPages() = default;

QString LocalPages::page(const QString &name, const QString &colour, const QString &title, const QString &extra)
{
    const QString file = QDir(m_dir.path()).filePath(name);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream stream(&out);
        stream.setCodec("UTF-8");
        stream << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" << title
               << "</title><style>html,body{margin:0;height:100%;background:" << colour
               << ";overflow:hidden}</style></head><body>" << extra << "</body></html>";
    }
    return QUrl::fromLocalFile(file).toString();
}

void PageHostTest::SetUp()
{
    ZThreadHelper *worker = ZThreadHelper::instance();
    if (!worker->invoker())
        worker->startAndWait();
    ZPlayerProtocol::setProgramFolder(QCoreApplication::applicationDirPath());
    // The sanitized page player starts its web engine in more than the program's 10 s on cores
    // that three test commands share
    ZPlayerProtocol::Timeouts times = ZPlayerProtocol::Timeouts();
    times.start = 30000;
    ZPlayerProtocol::setTimeouts(times);
    ZOfficeServer::startUp();
    ASSERT_TRUE(waitFor([] { return ZOfficeServer::instance()->isListening(); }, 10000));
}

void PageHostTest::TearDown()
{
    ZOfficeServer::shutDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZPlayerProtocol::setProgramFolder(QString());
    ZPlayerProtocol::setTimeouts(ZPlayerProtocol::Timeouts());
}

bool PageHostTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return zvtest::waitUntil(condition, timeoutMs);
}

QStringList PageHostTest::logLinesOf()
{
    // PageHost's data folder: "Zorvane Vox" under the user's data location.
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Zorvane Vox/Log/Browser"));
    QStringList lines;
    QDirIterator files(folder, {QStringLiteral("log_*.txt")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                lines << QString::fromLocal8Bit(line).trimmed();
    }
    return lines;
}

QRgb pixelAt(const uchar *pixels, int rowBytes, int x, int y)
{
    quint32 value;
    std::memcpy(&value, pixels + qint64(y) * rowBytes + x * 4, 4);
    return value;
}
