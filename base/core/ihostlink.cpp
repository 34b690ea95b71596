#include "base/core/ihostlink.h"

IHostLink::~IHostLink() = default;

namespace {
// A host alone: no client, role 2, nothing to meet or send to.
class LoneHost final : public IHostLink
{
public:
    bool isValid() const override { return false; }
    int role() const override { return 2; }
    ZNetData ownData() const override { return ZNetData(); }
    ZNetData nodeData(const QString &) const override { return ZNetData(); }
    bool isConnected(const QString &, int) const override { return false; }
    QStringList connectedNames(int) const override { return {}; }
    QStringList connectionNames(int) const override { return {}; }
    int connectionCount(int) const override { return 0; }
    bool acceptsOutsideCommands() const override { return false; }
    void addConnection(int, const QString &) override {}
    void setConnections(int, const QStringList &) override {}
    void publishData(const QString &, const ZDataPack &) override {}
    void sendRelatedCommand(int, int, const ZDataPack &, const QString &) override {}
    void sendCommand(const QStringList &, int, const ZDataPack &) override {}
    QVariant requestAndWait(const QString &, int, const ZDataPack &, bool, int) override { return {}; }
    bool requestAllAndWait(const QStringList &, int, const ZDataPack &, bool, int) override { return false; }
    bool requestRelatedAndWait(int, int, const ZDataPack &, bool, int) override { return false; }
    void sendFiles(const QString &, const QStringList &) override {}
    void abortTransfer(const QString &) override {}
    bool syncEnabled(bool) const override { return false; }
    bool beginSync(bool, int) override { return false; }
    bool updateSync(const QString &, int, const std::function<QVariant()> &) override { return false; }
    bool quitSync() override { return false; }
    bool timeOutSync(const QString &) override { return false; }
    bool finishSync() override { return false; }
};

IHostLink *&installedLink()
{
    static IHostLink *link = nullptr;
    return link;
}
} // namespace

IHostLink *hostLink()
{
    if (IHostLink *link = installedLink())
        return link;
    static LoneHost alone;
    return &alone;
}

void installHostLink(IHostLink *link)
{
    installedLink() = link;
}

QSet<int> &hostUpstreamOnlyRequests()
{
    static QSet<int> ids;
    return ids;
}

QMap<int, ZHostRequestHandler> &hostRequestHandlers()
{
    static QMap<int, ZHostRequestHandler> handlers;
    return handlers;
}
