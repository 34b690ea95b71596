#pragma once

#include <QImage>
#include <QString>

namespace ZUILIB {
class ZToolButton;
}

// Looks of the time line's tool buttons: the strip picture of the resource folder
// ":/timeline/Resources/timeline/" when the resource library has it, else a drawn strip of the
// sign (four frames: disabled, normal, hover, pressed).
namespace ztimelinebuttons {

QImage strip(const QString &resource, const QString &sign, const QColor &colour = QColor(0xEE, 0xEE, 0xEE));
// One strip.
void setImage(ZUILIB::ZToolButton *button, const QString &resource, const QString &sign);
// Checkable: the first strip unchecked, the second checked.
void setChecked(ZUILIB::ZToolButton *button, const QString &uncheckedResource, const QString &uncheckedSign,
                const QString &checkedResource, const QString &checkedSign);

} // namespace ztimelinebuttons
