// The network manager as the host link of the code below the network, installed by the area's
// init (initDriversHosts). Each call goes to the process's network manager as it is at the time of the call.
#include "base/core/ihostlink.h"
#include "drivers/hosts/zdrivershostsinit.h"
#include "drivers/hosts/zsdnetwork.h"

namespace {
class ZSDHostLink final : public IHostLink
{
public:
    bool isValid() const override { return net()->isValid(); }
    int role() const override { return net()->role(); }
    ZNetData ownData() const override { return net()->ownData(); }
    ZNetData nodeData(const QString &name) const override { return net()->nodeData(name); }
    bool isConnected(const QString &name, int bits) const override { return net()->isConnected(name, bits); }
    QStringList connectedNames(int bits) const override { return net()->connectedNames(bits); }
    QStringList connectionNames(int bits) const override { return net()->connectionNames(bits); }
    int connectionCount(int bits) const override { return net()->connectionCount(bits); }
    bool acceptsOutsideCommands() const override { return net()->acceptsOutsideCommands(); }
    void addConnection(int bits, const QString &name) override { net()->addConnection(bits, name); }
    void setConnections(int bits, const QStringList &names) override { net()->setConnections(bits, names); }
    void publishData(const QString &key, const ZDataPack &pack) override { net()->publishData(key, pack); }
    void sendRelatedCommand(int bits, int id, const ZDataPack &pack, const QString &excluded) override
    {
        net()->sendRelatedCommand(bits, id, pack, excluded);
    }
    void sendCommand(const QStringList &names, int id, const ZDataPack &pack) override
    {
        net()->sendCommand(names, id, pack);
    }
    QVariant requestAndWait(const QString &name, int id, const ZDataPack &pack, bool retry, int timeoutMs) override
    {
        return net()->requestAndWait(name, id, pack, retry, timeoutMs);
    }
    bool requestAllAndWait(const QStringList &names, int id, const ZDataPack &pack, bool local, int timeoutMs) override
    {
        return net()->requestAllAndWait(names, id, pack, local, timeoutMs);
    }
    bool requestRelatedAndWait(int bits, int id, const ZDataPack &pack, bool local, int timeoutMs) override
    {
        return net()->requestRelatedAndWait(bits, id, pack, local, timeoutMs);
    }
    void sendFiles(const QString &name, const QStringList &paths) override { net()->sendFiles(name, paths); }
    void abortTransfer(const QString &name) override { net()->abortTransfer(name); }
    bool syncEnabled(bool direct) const override { return net()->syncEnabled(direct); }
    bool beginSync(bool direct, int bits) override { return net()->beginSync(direct, bits); }
    bool updateSync(const QString &name, int schedule, const std::function<QVariant()> &result) override
    {
        return net()->updateSync(name, schedule, result);
    }
    bool quitSync() override { return net()->quitSync(); }
    bool timeOutSync(const QString &name) override { return net()->timeOutSync(name); }
    bool finishSync() override { return net()->finishSync(); }

private:
    static ZSDNetwork *net() { return ZSDNetwork::instance(); }
};

} // namespace

void installSdHostLink()
{
    // Never destroyed: code that runs while the process's statics go still reaches the network
    installHostLink(new ZSDHostLink);
}
