#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "platform/zconfig/zconfiger.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/core/zmessages.h"

namespace mainwindowtest {

// The default handler on a scope of the test's own, with a set of keys registered.
class ShortcutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = ZShortCutManager::instance();
        previousScope = manager->defaultScope();
        scope = new QWidget;
        manager->setDefaultScope(scope);
        config = ZConfiger::instance();
        for (const char *key : {"ExeName", "RT_Locked", "OfficeUltraTurning"})
            saved.insert(QString::fromLatin1(key), config->configVariant(QString::fromLatin1(key)));
    }
    void TearDown() override
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
        delete scope;
        manager->setDefaultScope(previousScope);
    }
    void registerKeys(const QStringList &names)
    {
        for (const QString &name : names)
            ASSERT_TRUE(manager->registerShortCut(name, QKeySequence(name), [this, name] { fired << name; }));
    }
    bool enabled(const QString &name) const
    {
        ZShortCutRecordPtr record = manager->defaultHandler()->record(name);
        return record && record->object() && record->object()->isEnabled();
    }

    ZShortCutManager *manager = nullptr;
    ZConfiger *config = nullptr;
    QWidget *scope = nullptr;
    QWidget *previousScope = nullptr;
    QMap<QString, QVariant> saved;
    QStringList fired;
};

TEST_F(ShortcutTest, DefaultRuleFollowsVariantLockProjectAndOfficeSetting)
{
    const QStringList keys{"Alt+9", "Ctrl+Shift+Alt+T", "Ctrl+K", "Ctrl+L", "Ctrl+N", "Ctrl+S", "PageUp", "Up"};
    registerKeys(keys);
    struct Case
    {
        const char *exeName;
        bool locked;
        int projectState;
        bool office;
        QStringList on;
    };
    const Case cases[] = {
        {"Display", true, ZProjectManager::Opened, true, {"Alt+9", "Ctrl+Shift+Alt+T", "Ctrl+K"}},
        {"Zorvane", false, ZProjectManager::NoProject, true, {"Ctrl+Shift+Alt+T", "Ctrl+K", "Ctrl+L", "Ctrl+N"}},
        {"Zorvane", false, ZProjectManager::Opening, false, {"Alt+9", "Ctrl+Shift+Alt+T", "Ctrl+K", "Ctrl+L", "Ctrl+N", "Ctrl+S", "PageUp"}},
        {"Zorvane", true, ZProjectManager::NoProject, true, {"Ctrl+Shift+Alt+T", "Ctrl+L"}},
        {"Zorvane", false, ZProjectManager::Opened, true, keys},
        {"Zorvane", true, ZProjectManager::Opened, true, {"Ctrl+Shift+Alt+T", "Ctrl+L", "PageUp", "Up"}},
    };
    for (const Case &c : cases) {
        config->setConfigValue(QStringLiteral("ExeName"), QString::fromLatin1(c.exeName));
        config->setConfigValue(QStringLiteral("RT_Locked"), c.locked);
        config->setConfigValue(QStringLiteral("OfficeUltraTurning"), c.office);
        ZProjectManager::instance()->setProjectState(c.projectState);
        manager->updateEnabled();
        QStringList on;
        for (const QString &key : keys) {
            if (enabled(key))
                on << key;
        }
        EXPECT_EQ(on, c.on) << c.exeName << c.locked << c.projectState << c.office;
    }
}

TEST_F(ShortcutTest, MessagesRerunTheRule)
{
    registerKeys({"Ctrl+S"});
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    EXPECT_TRUE(enabled("Ctrl+S")); // untouched until the rule runs
    // Each message in its own form, to the manager alone (a signal message is a bare event of its id)
    const auto signal = [this](int id) {
        QEvent event{QEvent::Type(id)};
        QCoreApplication::sendEvent(manager, &event);
    };
    const std::pair<int, std::function<void()>> messages[] = {
        {1102, [this] { zmsg::sendTo<ZMsg::SettingsChanged>(manager, QStringList{"RT_Locked"}, false); }},
        {1106, [&] { signal(ZMsg::LockChanged); }},
        {1158, [&] { signal(ZMsg::ProjectOpened); }},
        {1159, [this] { zmsg::sendTo<ZMsg::ProjectClosed>(manager, QStringLiteral("closed.zvx"), false); }},
        {2511, [&] { signal(ZMsg::HostNetworkChanged); }},
        {2514, [this] { zmsg::sendTo<ZMsg::NetworkConnectionsChanged>(manager, std::make_tuple(2, 0), false); }},
    };
    for (const auto &[id, send] : messages) {
        manager->defaultHandler()->setEnabled(QStringLiteral("Ctrl+S"), true);
        send();
        EXPECT_FALSE(enabled("Ctrl+S")) << id;
    }
}

TEST_F(ShortcutTest, RegistrationEnablingAndFiringByName)
{
    registerKeys({"Ctrl+L", "F6", "Ctrl+K"});
    EXPECT_FALSE(manager->registerShortCut(QStringLiteral("Ctrl+L"), QKeySequence(QStringLiteral("Ctrl+L")), [this] { fired << "second"; }));
    manager->activate(QStringLiteral("Ctrl+L"));
    EXPECT_EQ(fired, QStringList{"Ctrl+L"});

    ZShortCutHandler *handler = manager->defaultHandler();
    handler->setEnabled({QStringLiteral("Ctrl+L")}, false, true);
    EXPECT_TRUE(enabled("Ctrl+L"));
    EXPECT_FALSE(enabled("F6"));
    EXPECT_FALSE(enabled("Ctrl+K"));
    manager->activate(QStringLiteral("F6"));
    EXPECT_EQ(fired.last(), "F6");
    manager->activate(QStringLiteral("nowhere"));
    EXPECT_EQ(fired.size(), 2);

    // Keys compare as sequences, whatever name they were registered under
    ASSERT_TRUE(manager->registerShortCut(QStringLiteral("plan"), QKeySequence(Qt::CTRL | Qt::Key_8), {}));
    EXPECT_TRUE(manager->isKeyTaken(QKeySequence(QStringLiteral("Ctrl+8"))));
    EXPECT_FALSE(manager->isKeyTaken(QKeySequence(QStringLiteral("Ctrl+9"))));
    EXPECT_TRUE(manager->unregisterShortCut(QStringLiteral("plan")));
    EXPECT_FALSE(manager->unregisterShortCut(QStringLiteral("plan")));
    EXPECT_FALSE(manager->isKeyTaken(QKeySequence(QStringLiteral("Ctrl+8"))));
}

// A pre-plan's key is one of the application's keys while it is bound, and leaves with it.
TEST_F(ShortcutTest, PrePlanKeysAreApplicationKeysWhileBound)
{
    const QString name = QStringLiteral("{plan-key}");
    ASSERT_TRUE(registerPrePlanShortcut(name, QKeySequence(QStringLiteral("Alt+2")), [this] { fired << "plan"; }, true));
    EXPECT_TRUE(manager->isKeyTaken(QKeySequence(QStringLiteral("Alt+2"))));
    manager->activate(name);
    EXPECT_EQ(fired, QStringList{"plan"});
    unregisterPrePlanShortcut(name);
    EXPECT_FALSE(manager->isKeyTaken(QKeySequence(QStringLiteral("Alt+2"))));
    EXPECT_EQ(manager->defaultHandler()->record(name), nullptr);
}

TEST_F(ShortcutTest, ScopedHandlersLeaveWithTheirWidgetAndAreSearchedFirst)
{
    // Searched in creation order: the panel's handler comes before the default one here
    auto *panel = new QWidget;
    ZShortCutHandler *handler = manager->createHandler(panel);
    ASSERT_NE(handler, nullptr);
    registerKeys({"Delete"});
    EXPECT_EQ(manager->createHandler(nullptr), nullptr);
    EXPECT_TRUE(handler->registerShortCut(QStringLiteral("Delete"), QKeySequence::Delete, [this] { fired << "panel"; }));
    manager->activate(QStringLiteral("Delete"));
    EXPECT_EQ(fired, QStringList{"panel"});
    EXPECT_TRUE(manager->handlers().contains(handler));
    delete panel;
    EXPECT_FALSE(manager->handlers().contains(handler));
    manager->activate(QStringLiteral("Delete"));
    EXPECT_EQ(fired, (QStringList{"panel", "Delete"}));
}

// A panel's application keys live on the default handler as long as the panel: its names are free
// again once it goes, and a name someone else took is left alone.
TEST_F(ShortcutTest, OwnedApplicationKeysGoWithTheirOwner)
{
    auto *area = new QObject;
    EXPECT_FALSE(manager->registerShortCut(QStringLiteral("Ctrl+Q"), QKeySequence(QStringLiteral("Ctrl+Q")), nullptr,
                                           [this] { fired << "none"; }));
    ASSERT_TRUE(manager->registerShortCut(QStringLiteral("Ctrl+Q"), QKeySequence(QStringLiteral("Ctrl+Q")), area,
                                          [this] { fired << "area"; }));
    registerKeys({"Ctrl+R"});
    EXPECT_FALSE(manager->registerShortCut(QStringLiteral("Ctrl+R"), QKeySequence(QStringLiteral("Ctrl+R")), area,
                                           [this] { fired << "area R"; }))
        << "a taken name is refused";
    ZShortCutRecordPtr record = manager->defaultHandler()->record(QStringLiteral("Ctrl+Q"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->applicationWide);
    EXPECT_EQ(record->object()->context(), Qt::ApplicationShortcut);
    manager->activate(QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(fired, QStringList{"area"});

    delete area;
    EXPECT_EQ(manager->defaultHandler()->record(QStringLiteral("Ctrl+Q")), nullptr);
    EXPECT_NE(manager->defaultHandler()->record(QStringLiteral("Ctrl+R")), nullptr) << "another's name stays";
    manager->activate(QStringLiteral("Ctrl+Q"));
    manager->activate(QStringLiteral("Ctrl+R"));
    EXPECT_EQ(fired, (QStringList{"area", "Ctrl+R"}));
    // A new area takes the name again
    QObject second;
    EXPECT_TRUE(manager->registerShortCut(QStringLiteral("Ctrl+Q"), QKeySequence(QStringLiteral("Ctrl+Q")), &second,
                                          [this] { fired << "second"; }));
}

TEST(ShortcutHandler, WithoutScopeNothingRegisters)
{
    ZShortCutHandler handler(nullptr, nullptr);
    EXPECT_FALSE(handler.registerShortCut(QStringLiteral("F2"), QKeySequence(Qt::Key_F2)));
    EXPECT_FALSE(handler.unregisterShortCut(QStringLiteral("F2")));
}

} // namespace mainwindowtest
