#include "actions/commands/cmdblackscreenend.h"

#include <QPointer>

#include "actions/commands/cmdglobalplaypause.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramitem.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"

namespace CmdImpl {
namespace GlobalCtrl {

BlackScreenEnd::BlackScreenEnd(bool black, qint64 clock, qint64 fadeMs)
    : m_black(black), m_clock(clock), m_fadeMs(fadeMs >= 0 ? fadeMs : -1)
{
    writeFields(*this);
}

BlackScreenEnd::BlackScreenEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BlackScreenEnd::writeFade(ZDataPack &pack, int position, const qint64 &fadeMs)
{
    if (fadeMs >= 0)
        pack.setValue(ZDataPack::indexedKey(position), fadeMs);
}

void BlackScreenEnd::readFade(const ZDataPack &pack, int position, qint64 &fadeMs)
{
    const QString key = ZDataPack::indexedKey(position);
    if (!pack.isValid() || !pack.contains(key))
        return;
    bool ok = false;
    const qint64 fade = pack.value(key).toLongLong(&ok);
    if (ok && fade >= 0)
        fadeMs = fade;
}

void BlackScreenEnd::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::BlackScreenEnd));
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")) == m_black)
        return;
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    zmsg::post<ZMsg::BlackSwitchBegin>(nullptr, m_black, false);
    if (config->getConfigBool(QStringLiteral("RealMode")))
        zmsg::post<ZMsg::EditForbidden>(nullptr, config->getConfigBool(QStringLiteral("BlackForbidEdit")), false);
    const QStringList realStage{ZStageIds::OutputStage};
    ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);

    if (m_black) {
        QPointer<ZStageItem> live(stage);
        ZStageItem::switchBlack(stage, true, m_clock, [live, realStage] {
            ZConfiger *settings = ZConfiger::instance();
            if (ZProgramItem *program = live ? live->mainProgram() : nullptr)
                settings->setConfigValue(QStringLiteral("RT_PlayProgQuitBlack"), program->isProgramPlaying());
            ZCMD::executeOutsideCommand(
                ZCMD::ZCommandPtr(new PlayPause(realStage, false, ZShowEngine::correctClock(2))));
            settings->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
            zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, true, false);
        }, m_fadeMs);
        return;
    }

    const bool playBack = config->getConfigBool(QStringLiteral("RT_PlayProgQuitBlack"));
    const QVariantList agreed = point
                                    .wait(2000, 226,
                                          [playBack] {
                                              return QVariantList{QVariant(qint64(ZShowEngine::correctClock(2))),
                                                                  QVariant(playBack)};
                                          })
                                    .toList();
    const qint64 clock = agreed.value(0).toLongLong();
    const bool play = agreed.value(1).toBool();
    ZCMD::ZCommandPtr resume(new PlayPause(realStage, play, clock));
    resume->setFlags(0);
    ZCMD::executeCommand(resume);
    // The stage is looked up again: it may have gone during the wait
    stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    ZStageItem::switchBlack(stage, false, m_clock, [] {
        ZConfiger *settings = ZConfiger::instance();
        if (settings->getConfigBool(QStringLiteral("RealMode")))
            zmsg::post<ZMsg::EditForbidden>(nullptr, false, false);
        settings->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, false, false);
    }, m_fadeMs);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
