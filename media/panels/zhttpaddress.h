#pragma once

#include <QString>

#include "zglobal.h"

class QWidget;

// The address check of network-stream media: true when the first eight characters hold
// "HTTP://", "HTTPS://", "RTSP://" or "RTMP://" in any letter case; otherwise a warning titled
// "格式错误" is shown over the parent and the answer is false. GUI thread.
ZV_EXPORT bool checkStreamAddress(const QString &address, QWidget *parent = nullptr);
// The same test without the warning.
ZV_EXPORT bool isStreamAddress(const QString &address);
