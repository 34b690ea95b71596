#include "base/common/widgets/ztoolbuttonadptivewidth.h"

#include <QEvent>
#include <QFontMetrics>
#include <QVariant>
#include <QWidget>

ZToolButtonAdptiveWidth::ZToolButtonAdptiveWidth(QWidget *button, int extraWidth)
    : QObject(button)
    , m_extraWidth(extraWidth)
{
    if (button)
        button->installEventFilter(this);
}

bool ZToolButtonAdptiveWidth::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->inherits("ZUILIB::ZToolButton")) {
        auto *button = static_cast<QWidget *>(watched);
        const QString text = button->property("text").toString();
        const int width = QFontMetrics(button->font()).boundingRect(text).width();
        button->setFixedWidth(width + m_extraWidth);
    }
    return QObject::eventFilter(watched, event);
}
