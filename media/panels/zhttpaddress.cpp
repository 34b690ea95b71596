#include "zhttpaddress.h"

#include <QCoreApplication>

#include "ztipdlg.h"

bool isStreamAddress(const QString &address)
{
    const QString head = address.left(8).toUpper();
    for (const char *prefix : {"HTTP://", "HTTPS://", "RTSP://", "RTMP://"}) {
        if (head.contains(QLatin1String(prefix)))
            return true;
    }
    return false;
}

bool checkStreamAddress(const QString &address, QWidget *parent)
{
    if (isStreamAddress(address))
        return true;
    ZTipDlg::warning(parent, QCoreApplication::translate("ZHttpMediaItem", "格式错误"),
                     QCoreApplication::translate("ZHttpMediaItem", "网络媒体链接错误，无法添加！"), ZFrameDialog::Ok);
    return false;
}
