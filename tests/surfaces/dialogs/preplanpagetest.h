#pragma once

#include <QCoreApplication>

#include "preplanfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvscriptedclient.h"

namespace dialogpanelstest {

// Pre-plans of the show model in an open project; every command that runs is recorded by the
// scripted network client, as the command manager hands it on.
class PrePlanPageTest : public preplantest::PreplanTest
{
protected:
    void SetUp() override
    {
        PreplanTest::SetUp();
        ZSDNetwork::instance()->setClient(&client);
        ZSDNetwork::instance()->setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    }
    // Derived fixtures drop their pages first.
    void TearDown() override
    {
        settle();
        ZSDNetwork::instance()->setClient(nullptr);
        ZSDNetwork::instance()->setRole(0);
        PreplanTest::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
    // The commands of a type that ran.
    int ran(int type)
    {
        settle();
        int count = 0;
        for (const ZvScriptedClient::Sent &sent : client.sent)
            count += sent.type == type ? 1 : 0;
        return count;
    }

    ZvScriptedClient client;
};

} // namespace dialogpanelstest
