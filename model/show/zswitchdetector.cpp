#include "model/show/zswitchdetector.h"

#include <QEvent>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/rects/zrendercutcontroller.h"

namespace zswitchdetector {

const QString KeepSubtitleKey = QStringLiteral("Config::bKeepSubtileTopLevel");

// Begin message id -> switch type.
int typeOfBegin(int id)
{
    switch (id) {
    case ZMsg::PreplanSwitchBegin:
        return ZSwitchDetector::PreplanSwitch;
    case ZMsg::FileReplaceBegin:
        return ZSwitchDetector::FileReplace;
    case ZMsg::OutputSwitchBegin:
        return ZSwitchDetector::OutputSwitch;
    case ZMsg::BlackSwitchBegin:
        return ZSwitchDetector::BlackScreenSwitch;
    case ZMsg::ProjectOpening:
        return ZSwitchDetector::ProjectLoading;
    default:
        return -1;
    }
}

bool isEnd(int id)
{
    return id == ZMsg::ProjectOpened || id == ZMsg::FileReplaceEnd || id == ZMsg::PreplanSwitchEnd
           || id == ZMsg::OutputSwitchEnd || id == ZMsg::BlackSwitchEnd;
}

} // namespace zswitchdetector

ZSwitchDetector::ZSwitchDetector() : m_timer(new QTimer(this))
{
    autoRelease = true;
    m_timer->setInterval(TimeoutMs);
    connect(m_timer, &QTimer::timeout, this, &ZSwitchDetector::onTimeOut);
    for (int id : {ZMsg::PreplanSwitchBegin, ZMsg::PreplanSwitchEnd, ZMsg::OutputSwitchBegin,
                   ZMsg::OutputSwitchEnd, ZMsg::BlackSwitchBegin, ZMsg::BlackSwitchEnd, ZMsg::ProjectOpening,
                   ZMsg::ProjectOpened, ZMsg::FileReplaceBegin, ZMsg::FileReplaceEnd})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZSwitchDetector::~ZSwitchDetector() = default;

bool ZSwitchDetector::canSwitch() const
{
    if (m_type != NoSwitch)
        return false;
    ZRenderCutController *cuts = ZRenderCutController::instance();
    return !(cuts && cuts->isCutting());
}

QString ZSwitchDetector::switchText() const
{
    switch (m_type) {
    case PreplanSwitch:
        return tr("预案切换中，请稍等！");
    case FileReplace:
        return tr("文件替换中，请稍等！");
    case OutputSwitch:
        return tr("输出切换中，请稍等！");
    case BlackScreenSwitch:
        return tr("黑屏切换中，请稍等！");
    default:
        return QString();
    }
}

bool ZSwitchDetector::isTimerActive() const
{
    return m_timer->isActive();
}

void ZSwitchDetector::setType(int type)
{
    m_type = type;
    emit switchTypeChanged(type);
}

void ZSwitchDetector::customEvent(QEvent *event)
{
    const int id = int(event->type());
    const int begun = zswitchdetector::typeOfBegin(id);
    if (begun >= 0) {
        qInfo("ZSwitchDetector: switch %d begins (message %d)", begun, id);
        setType(begun);
        ZConfiger::instance()->setTransientValue(zswitchdetector::KeepSubtitleKey, false);
        m_timer->stop();
        m_timer->start(TimeoutMs);
    } else if (zswitchdetector::isEnd(id)) {
        qInfo("ZSwitchDetector: switch %d ends (message %d)", m_type, id);
        setType(NoSwitch);
        ZConfiger::instance()->setTransientValue(zswitchdetector::KeepSubtitleKey, true);
        m_timer->stop();
    }
}

void ZSwitchDetector::onTimeOut()
{
    // A switch whose end never came: end it as an end message would, so that whoever shows the
    // wait text and the subtitle windows learn that it is over.
    m_timer->stop();
    if (m_type == NoSwitch)
        return;
    qWarning("ZSwitchDetector: switch %d saw no end in %d ms: ended", m_type, TimeoutMs);
    setType(NoSwitch);
    ZConfiger::instance()->setTransientValue(zswitchdetector::KeepSubtitleKey, true);
}
