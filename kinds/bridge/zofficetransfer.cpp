#include "kinds/bridge/zofficetransfer.h"

#include "model/media/zmedialog.h"

#include <QDir>
#include <QFileInfo>

ZOfficeTransfer::ZOfficeTransfer(int mode, const QString &path, const QString &argument, ZDesktopHandle desktop,
                                 QObject *parent)
    : ZCrossProcessTransfer(parent), m_mode(mode), m_path(path), m_argument(argument), m_desktop(desktop)
{
}

QString ZOfficeTransfer::programPath()
{
    return QDir(ZPlayerProtocol::programFolder()).filePath(QStringLiteral("DocHost"));
}

void ZOfficeTransfer::startProcess(const QStringList &arguments)
{
    const QString program = programPath();
    if (!QFileInfo(program).isFile()) {
        fail(tr("未找到DocHost"));
        return;
    }
    // A program that cannot be started is caught by the start time-out.
    ZDesktopHandle desktop = m_desktop;
    qint64 pid = 0;
    qInfo("ZOfficeTransfer: starting %s for %s", qPrintable(program), qPrintable(m_path));
    if (startProcessOnDesktop(&desktop, program, arguments, &pid)) {
        setProcessId(pid);
        qInfo("ZOfficeTransfer: %s runs as process %lld", qPrintable(program), static_cast<long long>(pid));
    } else {
        logMediaWarning("ZOfficeTransfer", tr("无法启动文档播放器：%1").arg(program));
    }
}

void ZOfficeTransfer::onConnected()
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::DocOpen) << qint32(m_mode) << m_path << m_argument).frame());
}

void ZOfficeTransfer::onMessage(int type, QDataStream &stream)
{
    if (type != ZPlayerProtocol::DocPageChanged && type != ZPlayerProtocol::DocPlayChanged)
        return;
    QString text;
    stream >> text;
    bool ok = false;
    int number = text.toInt(&ok, 10);
    if (!ok)
        number = 0;
    if (type == ZPlayerProtocol::DocPageChanged)
        emit pageChanged(number);
    else
        emit playChanged(number != 0);
}

void ZOfficeDispacher::bindReceiver(Receiver *receiver)
{
    auto *transfer = qobject_cast<ZOfficeTransfer *>(receiver);
    if (!transfer)
        return;
    bindOutcome(transfer);
    connect(transfer, &ZOfficeTransfer::pageChanged, this, &ZOfficeDispacher::pageChanged);
    connect(transfer, &ZOfficeTransfer::playChanged, this, &ZOfficeDispacher::playChanged);
    Dispacher::bindReceiver(receiver);
}

void ZOfficeDispacher::previous()
{
    sendFrame(ZPlayerMessage(ZPlayerProtocol::DocPrevious).frame());
}

void ZOfficeDispacher::next()
{
    sendFrame(ZPlayerMessage(ZPlayerProtocol::DocNext).frame());
}

void ZOfficeDispacher::setPage(int page)
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::DocSetPage) << qint32(page)).frame());
}

void ZOfficeDispacher::setPlay(bool play)
{
    sendFrame(ZPlayerMessage(play ? ZPlayerProtocol::DocStart : ZPlayerProtocol::DocStop).frame());
}

void ZOfficeDispacher::changeSize(const QSize &size)
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::DocChangeSize) << size).frame());
}

void ZOfficeDispacher::playPause()
{
    sendFrame(ZPlayerMessage(ZPlayerProtocol::DocPlayPause).frame());
}
