#pragma once

#include <functional>

#include "actions/commands/zactionscommandsinit.h"
#include "base/core/zcommandbase.h"
#include "model/stage/zstagecommands.h"

namespace stagetest {

// Wraps the makers of the commands the stages and the monitor set run (installing the command
// layer's own first when none are): each command made is handed to the sink, and what the sink
// returns runs in its place. Restores the makers when it goes.
class MadeCommands
{
public:
    using Sink = std::function<ZCMD::ZCommandPtr(const ZCMD::ZCommandPtr &made)>;

    explicit MadeCommands(const Sink &sink)
    {
        if (!ZStageCommands::makers().addMonitor)
            installModelCommandMakers();
        m_saved = ZStageCommands::makers();
        ZStageCommands::Makers wrapped = m_saved;
        wrap(wrapped.blackScreenBegin, sink);
        wrap(wrapped.setMute, sink);
        wrap(wrapped.stagePlayControl, sink);
        wrap(wrapped.blackScreenEnd, sink);
        wrap(wrapped.addMonitor, sink);
        wrap(wrapped.addScreen, sink);
        wrap(wrapped.modifyMonitor, sink);
        wrap(wrapped.removeMonitor, sink);
        wrap(wrapped.updateScreenLayer, sink);
        ZStageCommands::installMakers(wrapped);
    }
    ~MadeCommands() { ZStageCommands::installMakers(m_saved); }
    MadeCommands(const MadeCommands &) = delete;
    MadeCommands &operator=(const MadeCommands &) = delete;

private:
    template <typename... Args>
    static void wrap(std::function<ZCMD::ZCommandPtr(Args...)> &maker, const Sink &sink)
    {
        const std::function<ZCMD::ZCommandPtr(Args...)> real = maker;
        maker = [real, sink](Args... args) { return sink(real(args...)); };
    }

    ZStageCommands::Makers m_saved;
};

} // namespace stagetest
