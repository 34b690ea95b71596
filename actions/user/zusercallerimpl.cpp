#include "actions/user/zusercallerimpl.h"
#include "actions/user/zactionsuserinit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/ihostlink.h"
#include "base/core/zoperatorquestion.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/show/zswitchdetector.h"

namespace zusercallerimpl {
ZUserCallerImpl::Clock &clock()
{
    static ZUserCallerImpl::Clock current;
    return current;
}
} // namespace zusercallerimpl

void ZUserCallerImpl::setClock(const Clock &clock)
{
    zusercallerimpl::clock() = clock;
}

qint64 ZUserCallerImpl::now()
{
    if (zusercallerimpl::clock())
        return zusercallerimpl::clock()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

int ZUserCallerImpl::pollPauseMs(qint64 waitedMs)
{
    // The engine answers a first question at its next frame, a millisecond or two away: a young
    // wait looks again soon, a long one keeps its checks few
    return waitedMs < 20 ? 1 : 5;
}

bool ZUserCallerImpl::syncRequestOnMain(int request, const QStringList &guids, int timeoutMs)
{
    const qint64 start = now();
    const qint64 end = start + timeoutMs;
    const ZReadyWait::Running running;
    while (!answer(request, guids)) {
        const qint64 time = now();
        if (time >= end)
            return true;
        // Let the main thread run for a moment: engine reports, timers and network traffic arrive
        // here; mouse and keys wait, so no second operation starts inside this one.
        QEventLoop loop;
        QTimer::singleShot(pollPauseMs(time - start), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return false;
}

bool ZUserCallerImpl::syncRequestOnMainEmpty(int request, int timeoutMs)
{
    return syncRequestOnMain(request, QStringList(), timeoutMs);
}

bool ZUserCallerImpl::syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs)
{
    int bits = relationBits & ~2;
    const bool held = isSyncRequestId(request)
                      && !ZConfiger::instance()->getConfigBool(QStringLiteral("SyncCommandEnable"));
    if (held)
        bits &= ~(4 | 8);
    bits &= ~16;
    if (bits == 0)
        return false;
    // Without a network the hosts left to ask cannot answer: the request failed
    IHostLink *network = hostLink();
    if (!network->isValid())
        return true;
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), guids);
    return !network->requestRelatedAndWait(bits, request, pack, false, timeoutMs);
}

bool ZUserCallerImpl::syncRequestEmpty(int relationBits, int request, int timeoutMs)
{
    return syncRequest(relationBits, request, QStringList(), timeoutMs);
}

namespace zusercallerimpl {
// The tip box of a question the model or a driver puts to the operator.
int askWithTipBox(const ZOperatorQuestion &question)
{
    QWidget *parent = question.overActiveWindow ? QApplication::activeWindow() : nullptr;
    const ZTipDlg::StandardButtons buttons = ZTipDlg::StandardButtons(QFlag(question.buttons));
    const auto defaultButton = ZTipDlg::StandardButton(question.defaultButton);
    switch (question.icon) {
    case ZOperatorQuestion::Question:
        return ZTipDlg::question(parent, question.title, question.text, buttons, defaultButton);
    case ZOperatorQuestion::Warning:
        return ZTipDlg::warning(parent, question.title, question.text, buttons, defaultButton);
    case ZOperatorQuestion::Critical:
        return ZTipDlg::critical(parent, question.title, question.text, buttons, defaultButton);
    case ZOperatorQuestion::Information:
        break;
    }
    return ZTipDlg::information(parent, question.title, question.text, buttons, defaultButton);
}
} // namespace zusercallerimpl

void installUserCaller()
{
    using namespace zusercallerimpl;
    // The model's and the commands' waits run these.
    ZReadyWait::install({&ZUserCallerImpl::syncRequestOnMain, &ZUserCallerImpl::syncRequest, &ZUserCallerImpl::now});
    // The project document's operator flows reach this object through its manager's requests.
    ZProjectManager::installMadeHook(&ZUserCallerImpl::connectProjectManager);
    // The questions and notices of the model and the drivers
    installOperatorAsker(&askWithTipBox);
}
