#pragma once

#include <QFileInfo>

#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zthreadhelper.h"
#include "zvtestenv.h"

namespace zvtest {

// The document server for one test, with the built document host as its player program: started
// on construction (the worker thread too), shut down when it goes.
struct OfficeServerRun
{
    OfficeServerRun()
    {
        ZThreadHelper *worker = ZThreadHelper::instance();
        if (!worker->invoker())
            worker->startAndWait();
        ZPlayerProtocol::setProgramFolder(QFileInfo(binaryPath(QStringLiteral("DocHost"))).path());
        ZOfficeServer::startUp();
    }
    ~OfficeServerRun()
    {
        ZOfficeServer::shutDown();
        ZPlayerProtocol::setProgramFolder(QString());
    }
    OfficeServerRun(const OfficeServerRun &) = delete;
    OfficeServerRun &operator=(const OfficeServerRun &) = delete;
    bool listening(int timeoutMs = 10000) const
    {
        return waitUntil([] { return ZOfficeServer::instance()->isListening(); }, timeoutMs);
    }
};

} // namespace zvtest
