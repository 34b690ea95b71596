#pragma once

#include <QMap>
#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// Opens a pre-plan on a stage: the stage then shows a program made from the pre-plan's stored
// program pack (the second pack on a second stage), under the given program GUID.
class ZV_EXPORT OpenPreplan : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 1101;
    int type() const override { return TypeId; }

    OpenPreplan(const QString &preplanGuid, const QString &programGuid, const QMap<QString, QString> &guidMap,
                const QString &stageGuid, bool play);

    // How the program was invoked (E_PreplanInvokeType); 0 unless set.
    void setInvokeType(int type) { m_invokeType = type; }
    int invokeType() const { return m_invokeType; }

    // True when the pre-plan and the stage are registered.
    bool canExecute() override;
    // The GUID of the opened program; an empty text when nothing was opened.
    void redo() override;

private:
    QString m_preplan;
    QString m_program;
    QMap<QString, QString> m_guidMap;
    QString m_stage;
    bool m_play = false;
    int m_invokeType = 0;
};

} // namespace UserCommand
} // namespace CmdImpl
