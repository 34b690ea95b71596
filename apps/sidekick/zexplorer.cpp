#include "zexplorer.h"

#include <QDesktopServices>
#include <QUrl>

#include "base/common/zsystemutils.h"

namespace Sidekick {
namespace {

void systemCall(const QString &path, bool selectFile)
{
    if (selectFile)
        revealFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

ExplorerCall &currentCall()
{
    static ExplorerCall call = systemCall;
    return call;
}

} // namespace

void showInExplorer(const QString &path, bool selectFile)
{
    currentCall()(path, selectFile);
}

void setExplorerCall(ExplorerCall call)
{
    currentCall() = call ? std::move(call) : ExplorerCall(systemCall);
}

} // namespace Sidekick
