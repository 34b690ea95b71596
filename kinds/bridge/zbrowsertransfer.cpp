#include "kinds/bridge/zbrowsertransfer.h"

#include "base/common/zsystemutils.h"

#include <QDir>

ZBrowserTransfer::ZBrowserTransfer(const BrowserParams &params, QObject *parent)
    : ZCrossProcessTransfer(parent), m_params(params)
{
}

void ZBrowserTransfer::onConnected()
{
    ZPlayerMessage message(ZPlayerProtocol::PageRecord);
    message << m_params;
    if (message.block().size() > ZPlayerProtocol::MaxRecordBytes) {
        fail(tr("启动转换器失败"));
        return;
    }
    sendFrame(message.frame());
}

QString ZBrowserTransfer::programPath()
{
    return QDir(ZPlayerProtocol::programFolder()).filePath(QStringLiteral("PageHost"));
}

void ZBrowserTransfer::startProcess(const QStringList &arguments)
{
    // A player that starts but does not come up is caught by the start time-out; one that cannot
    // be started at all fails at once with the same text.
    qint64 pid = 0;
    if (startDetachedProgram(programPath(), arguments, {}, &pid))
        setProcessId(pid);
    else
        fail(tr("启动转换器失败"));
}

void ZBrowserTransfer::onMessage(int type, QDataStream &stream)
{
    if (type == ZPlayerProtocol::PageLoadFinished) {
        QString title;
        QImage image;
        QString url;
        stream >> title;
        ZPlayerProtocol::readPicture(stream, image);
        stream >> url;
        // A picture refused by its header is never decoded: the message is dropped
        if (stream.status() != QDataStream::Ok)
            return;
        emit loadFinished(title, image, url);
    } else if (type == ZPlayerProtocol::PageSettingDone) {
        BrowserParams params;
        stream >> params;
        emit settingDone(params);
    }
}

ZBrowserDispacher::ZBrowserDispacher(QObject *parent) : ZPlayerDispacher(parent)
{
    qRegisterMetaType<BrowserParams>("BrowserParams");
}

void ZBrowserDispacher::bindReceiver(Receiver *receiver)
{
    auto *transfer = qobject_cast<ZBrowserTransfer *>(receiver);
    if (!transfer)
        return;
    bindOutcome(transfer);
    connect(transfer, &ZBrowserTransfer::loadFinished, this, &ZBrowserDispacher::loadFinished);
    connect(transfer, &ZBrowserTransfer::settingDone, this, &ZBrowserDispacher::settingDone);
    Dispacher::bindReceiver(receiver);
}

void ZBrowserDispacher::setMute(bool muted)
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::PageSetMute) << muted).frame());
}

void ZBrowserDispacher::changeUrl(const QString &url)
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::PageChangeUrl) << url).frame());
}

void ZBrowserDispacher::wholeImage()
{
    sendFrame(ZPlayerMessage(ZPlayerProtocol::PageWholeImage).frame());
}

void ZBrowserDispacher::updateParams(const BrowserParams &params)
{
    sendFrame((ZPlayerMessage(ZPlayerProtocol::PageUpdateParams) << params).frame());
}

void ZBrowserDispacher::enterSetting()
{
    sendFrame(ZPlayerMessage(ZPlayerProtocol::PageEnterSetting).frame());
}
