#include "surfaces/timeline/widgets/ztimepointer.h"
#include "surfaces/timeline/zsurfacestimelineinit.h"

#include <QPainter>
#include <QPolygon>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/effects/ztimeline.h"

// The time-line menu of the title bar shows the time effects and switches the pointers' follow mark
void installTimeLineMenuHooksPart()
{
    ZTimeLineMenuHooks hooks;
    hooks.fillTimeEffects = [](QMenu *menu) { ZTimeEffect::fillMenu(menu, nullptr); };
    hooks.setPointersFollow = [](QWidget *window, bool follow) {
        for (ZTimePointer *pointer : window->findChildren<ZTimePointer *>())
            pointer->setFollow(follow);
    };
    ZMenuManager::installTimeLineMenuHooks(hooks);
}

ZTimePointer::ZTimePointer(ZTimeLine *timeLine, const QMargins &margins, QWidget *panel)
    : ZMaskWidget(margins.left(), margins.top(), margins.right(), margins.bottom(), panel), m_timeLine(timeLine)
{
    setFollow(ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow")));
    setPainter([this](QPainter &painter) { paintPointer(painter); });
    if (timeLine) {
        connect(timeLine, &ZTimeLine::pointTimeChanged, this, &ZTimePointer::updatePosition);
        connect(timeLine, &ZTimeLine::currentTimeChanged, this, &ZTimePointer::updatePosition);
        connect(timeLine, &ZTimeLine::spacingChanged, this, &ZTimePointer::updatePosition);
    }
    show();
}

void ZTimePointer::setFollow(bool on)
{
    m_colour = on ? QColor(255, 212, 60) : QColor(58, 253, 209);
    update();
}

void ZTimePointer::updatePosition()
{
    if (m_timeLine)
        m_x = m_timeLine->timeToX(m_timeLine->pointTime());
    update();
}

void ZTimePointer::paintPointer(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QBrush(m_colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(m_x, 0, m_x, height());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawPolygon(QPolygon({QPoint(m_x - 6, 0), QPoint(m_x + 7, 0), QPoint(m_x + 7, 10), QPoint(m_x, 20),
                                  QPoint(m_x - 6, 10)}));
}
