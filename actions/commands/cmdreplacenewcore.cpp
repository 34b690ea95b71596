#include "actions/commands/cmdreplacenewcore.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdnewcore.h"
#include "base/core/zeventwait.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zreadywait.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
Q_LOGGING_CATEGORY(newCoreLog, "Zorvane")
constexpr int OpenWaitMs = 10000;
} // namespace

ReplaceNewCore::ReplaceNewCore(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ReplaceNewCore::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file)
        return;
    const NewCoreState state = NewCoreState::of(file);
    const ZPlayProperty property = file->playProperty();
    const bool renewed = renewEngineObject(file, 0);
    qCDebug(newCoreLog) << "state1 = " << file->playState();
    if (renewed) {
        const qint64 end = ZReadyWait::now() + OpenWaitMs;
        while (file->playState() < 2 && ZReadyWait::now() < end) {
            zWaitForEvents(5);
            if (!(file = m_file))
                return;
        }
        qCDebug(newCoreLog) << "state2 = " << file->playState();
        file->setPlayProperty(property, false);
    }
    finishRenewal(file, state);
}

} // namespace ProgramFile
} // namespace CmdImpl
