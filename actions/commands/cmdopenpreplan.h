#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace UserCommand {

// Calls a pre-plan onto a stage on every host: agrees the GUIDs of the copy with the group, has
// PreOpen open it beside what the stage shows, waits until its programs are loaded, agrees a
// clock time and a play flag, and has PushOut cut the stage over.
class ZV_EXPORT OpenPreplan : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OpenPreplan, 1101)

public:
    // Play mode: 0 the new programs stay paused, 1 they play, 2 they play when the stage plays.
    OpenPreplan(const QString &preplanGuid, const QString &instanceGuid, const QMap<QString, QString> &guidMap,
                const QString &stageGuid, int playMode);
    // On a host with role bit 0x08 the pre-plan is found by place ("PrePlanSysnMode" 0) or by
    // name (1).
    explicit OpenPreplan(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &OpenPreplan::m_preplan), ZCMD::arg(1, &OpenPreplan::m_instance),
                               ZCMD::map(2, &OpenPreplan::m_guidMap), ZCMD::arg(3, &OpenPreplan::m_stage),
                               ZCMD::arg(4, &OpenPreplan::m_name), ZCMD::arg(5, &OpenPreplan::m_groupIndex),
                               ZCMD::arg(6, &OpenPreplan::m_itemIndex), ZCMD::arg(7, &OpenPreplan::m_playMode),
                               ZCMD::arg(InvokeTypeArg, &OpenPreplan::m_invokeType));
    }

    // The invoke type of the opened programs over the pre-plan's own (-1: the pre-plan's); it
    // travels in the pack (position 8), so every host marks the programs alike.
    void setInvokeType(int type);
    int invokeType() const { return m_invokeType; }

    // Result: the opened programs (a list of ZProgramItem pointers); empty when nothing opened.
    // Main thread; the waits run the event loop.
    void redo() override;

    QString preplanGuid() const { return m_preplan; }
    QString preplanName() const { return m_name; }
    int groupIndex() const { return m_groupIndex; }
    int itemIndex() const { return m_itemIndex; }
    int playMode() const { return m_playMode; }
    QMap<QString, QString> guidMap() const { return m_guidMap; }

protected:
    int attributes() const override { return 0x27; }

private:
    static constexpr int InvokeTypeArg = 8;
    QString m_name;
    int m_groupIndex = 0;
    int m_itemIndex = 0;
    QString m_preplan;
    QString m_instance;
    QMap<QString, QString> m_guidMap;
    QString m_stage;
    int m_playMode = 1;
    int m_invokeType = -1;
};

} // namespace UserCommand
} // namespace CmdImpl
