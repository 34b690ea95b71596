#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"
#include "zvscriptedclient.h"
#include "recordingengine.h"

class ZProgramLayerItem;

namespace commandtest {

// The network client's command side: records what the manager sends.
class RecordingClient : public ZvScriptedClient
{
};

// A command of a chosen type and attributes: argument 0 a layer, 1 an integer, 2 a list.
class ProbeCommand : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 9001;
    static constexpr int MergingTypeId = 9002;

    ProbeCommand(int type, int attributes, ZProgramLayerItem *layer, int value, const QVariantList &list = {});
    explicit ProbeCommand(const ZDataPack &pack);

    void redo() override;
    int type() const override { return m_type; }
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

    ZProgramLayerItem *layer = nullptr;
    int value = -1;
    QVariantList list;
    bool sawDirect = false;
    std::function<void(ProbeCommand *)> body;
    // Every redo of a probe, in order, as type:value.
    static QStringList &runs();
    // The body a probe made from a pack (one received from another host) runs.
    static std::function<void(ProbeCommand *)> &receivedBody();

protected:
    int attributes() const override { return m_attributes; }

private:
    int m_type = TypeId;
    int m_attributes = 0x05;
};

// Loads the recording client and engine, role 2 and synchronisation on; undoes it afterwards.
class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs posted calls until the queue of posted commands is empty.
    void drainPosted();

    RecordingClient client;
    recording::Log log;
    std::unique_ptr<recording::Engine> engine;
};

} // namespace commandtest
