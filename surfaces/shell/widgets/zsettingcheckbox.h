#pragma once

#include <QImage>
#include <QString>

#include "base/core/zglobal.h"

class QWidget;
namespace ZUILIB {
class ZToolButton;
}

// A picture of the resource library, loaded once per process. GUI thread.
ZV_EXPORT const QImage &sharedPicture(const QString &path);
// A check box of the settings pages: a checkable tool button with the settings panel's
// indicator pictures. GUI thread.
ZV_EXPORT ZUILIB::ZToolButton *makeSettingCheckBox(const QString &objectName, const QString &text,
                                                   QWidget *parent = nullptr);
