#include "drivers/timeline/ztimelinecontrol.h"

#include <QMap>
#include <QPainter>
#include <QPolygonF>

#include "actions/commands/cmdcontrolchangelayer.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "drivers/timeline/ztimelinelayer.h"

namespace {
// The kind's sign when the resource library has no picture for it: white on transparent, 14 px.
QPixmap drawnIcon(int type)
{
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
    switch (type) {
    case ControlPlay:
        painter.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(12, 7), QPointF(3, 12)}));
        break;
    case ControlPause:
        painter.drawRect(3, 2, 3, 10);
        painter.drawRect(8, 2, 3, 10);
        break;
    case ControlStop:
        painter.drawRect(3, 3, 8, 8);
        break;
    case ControlJump:
        painter.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(8, 7), QPointF(2, 12)}));
        painter.drawRect(9, 2, 3, 10);
        break;
    default:
        painter.drawEllipse(QRectF(3, 3, 8, 8));
        break;
    }
    return picture;
}
} // namespace

ZTimeLineControl::ZTimeLineControl(ZTimeLineLayer *layer, ZControlItem *control, QObject *parent)
    : QObject(parent), m_control(control), m_layer(layer)
{
}

ZTimeLineControl::~ZTimeLineControl() = default;

void ZTimeLineControl::moveToLayer(ZTimeLineLayer *layer)
{
    if (m_control && layer && layer->layer())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Control::ChangeLayer(m_control, layer->layer())));
}

ZDataPack ZTimeLineControl::toPack() const
{
    return m_control ? m_control->toPack() : ZDataPack();
}

QString ZTimeLineControl::name() const
{
    return m_control ? m_control->name() : QString();
}

int ZTimeLineControl::offsetTime() const
{
    return m_control ? m_control->offsetTime() : 0;
}

void ZTimeLineControl::setOffsetTime(int ms)
{
    if (m_control)
        m_control->setOffsetTime(ms);
}

QPixmap ZTimeLineControl::icon() const
{
    static QMap<int, QPixmap> icons;
    if (icons.isEmpty()) {
        const QMap<int, QString> names{{ControlPlay, QStringLiteral("bofang")},
                                       {ControlPause, QStringLiteral("zanting")},
                                       {ControlStop, QStringLiteral("stop")},
                                       {ControlJump, QStringLiteral("tiaozhuan")},
                                       {ControlOther, QStringLiteral("yuantiaozhuan")}};
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QPixmap picture(QStringLiteral(":/timeline/Resources/timeline/icon_zhilin_%1.png").arg(it.value()));
            icons.insert(it.key(), picture.isNull() ? drawnIcon(it.key()) : picture);
        }
    }
    const int type = m_control ? m_control->type() : -1;
    if (!icons.contains(type))
        icons.insert(type, QPixmap());
    return icons.value(type);
}
