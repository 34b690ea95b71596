#include "base/toolkit/widgets/zclickedlabel.h"

namespace {
const char *const selectedStyle = "background: #223D5D; font:12px";
const char *const plainStyle = "background: transparent; font:12px";
} // namespace

ZClickedLabel::ZClickedLabel(QWidget *parent)
    : QLabel(parent)
{
    setStyleSheet(QStringLiteral("color:#FFFFFF; font:12px"));
}

void ZClickedLabel::setSelected(bool value)
{
    setStyleSheet(QLatin1String(value ? selectedStyle : plainStyle));
    selected = value;
}

void ZClickedLabel::setUserObject(QObject *object)
{
    user = object;
}

void ZClickedLabel::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked(keyText);
}

void ZClickedLabel::enterEvent(QEvent *)
{
    if (!selected)
        setStyleSheet(QStringLiteral("background:#2D4462; font:12px"));
}

void ZClickedLabel::leaveEvent(QEvent *)
{
    setStyleSheet(QLatin1String(selected ? selectedStyle : plainStyle));
}
