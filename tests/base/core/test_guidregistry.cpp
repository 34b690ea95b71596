#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "base/core/zsafeobject.h"
#include "base/core/zsafeobjectregistry.h"

namespace guidregistrytest {

const QString nullGuid = QStringLiteral("{nullptr_guid}");

// A model object as the program declares them: QObject first, ZSafeObject beside it.
class Item : public QObject, public ZSafeObject
{
public:
    explicit Item(const QString &guid = QString())
    {
        if (!guid.isEmpty())
            setGuid(guid);
    }
    int setGuidCalls = 0;
    QString infoGuid;

    void setGuid(const QString &guid) override
    {
        ZSafeObject::setGuid(guid);
        ++setGuidCalls;
        infoGuid = guid;
    }
};

class GuidRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(registry, nullptr);
        baseline = registry->count();
    }
    void TearDown() override { EXPECT_EQ(registry->count(), baseline) << "entries left behind"; }

    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    int baseline = 0;
};

// Waits at most a few seconds; a hang shows as a failure instead of a stuck suite.
template <class T>
bool guidReady(std::future<T> &future)
{
    return future.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

} // namespace guidregistrytest

using namespace guidregistrytest;

TEST_F(GuidRegistryTest, NullGuidIsAlwaysContainedAndNamesNoObject)
{
    EXPECT_EQ(ZSafeObjectRegistry::instance(), registry);
    EXPECT_TRUE(registry->contains(nullGuid));
    EXPECT_EQ(registry->find(nullGuid), nullptr);

    // Neither removal nor an object holding the text changes that
    registry->remove(nullGuid);
    Item item(nullGuid);
    EXPECT_TRUE(registry->contains(nullGuid));
    EXPECT_EQ(registry->find(nullGuid), nullptr);
    EXPECT_FALSE(registry->isAlive(&item));
}

TEST_F(GuidRegistryTest, CreatedGuidsAreBracedLowerCaseAndUnique)
{
    const QRegularExpression form(QStringLiteral(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    QSet<QString> made;
    for (int i = 0; i < 1000; ++i) {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ASSERT_EQ(guid.size(), 38);
        ASSERT_TRUE(guid.startsWith(QLatin1Char('{')));
        ASSERT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        made.insert(guid);
    }
    EXPECT_EQ(made.size(), 1000);
    EXPECT_FALSE(made.contains(nullGuid));
}

TEST_F(GuidRegistryTest, ObjectIsRegisteredFromItsFirstGuidUntilDestroyed)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto item = std::make_unique<Item>();
    Item *raw = item.get();
    EXPECT_EQ(item->guid(), QString());
    EXPECT_FALSE(registry->isAlive(raw)); // not registered before its first GUID

    item->setGuid(guid);
    EXPECT_EQ(item->guid(), guid);
    EXPECT_EQ(registry->find(guid), static_cast<ZSafeObject *>(raw));
    EXPECT_TRUE(registry->contains(guid));
    EXPECT_TRUE(registry->isAlive(raw));
    // The way callers get their class back
    EXPECT_EQ(dynamic_cast<Item *>(registry->find(guid)), raw);

    item.reset();
    EXPECT_EQ(registry->find(guid), nullptr);
    EXPECT_FALSE(registry->contains(guid));
    EXPECT_FALSE(registry->isAlive(raw));
    EXPECT_FALSE(registry->isAlive(nullptr));
}

TEST_F(GuidRegistryTest, NewGuidReplacesTheOldOne)
{
    const QString oldGuid = ZSafeObjectRegistry::createGuid();
    const QString newGuid = ZSafeObjectRegistry::createGuid();
    Item item(oldGuid);
    item.setGuid(newGuid);
    EXPECT_FALSE(registry->contains(oldGuid));
    EXPECT_EQ(registry->find(oldGuid), nullptr);
    EXPECT_EQ(registry->find(newGuid), static_cast<ZSafeObject *>(&item));
    EXPECT_TRUE(registry->isAlive(&item));
    // Overrides run through the virtual call
    EXPECT_EQ(item.setGuidCalls, 2);
    EXPECT_EQ(item.infoGuid, newGuid);
}

TEST_F(GuidRegistryTest, EmptyGuidUnregisters)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    Item item(guid);
    item.setGuid(QString());
    EXPECT_FALSE(registry->contains(guid));
    EXPECT_FALSE(registry->contains(QString()));
    EXPECT_FALSE(registry->isAlive(&item));
}

TEST_F(GuidRegistryTest, UnregisterKeepsTheTextAndDestructionAfterItIsHarmless)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto item = std::make_unique<Item>(guid);
    Item *raw = item.get();
    item->unregister();
    EXPECT_EQ(item->guid(), guid);
    EXPECT_EQ(registry->find(guid), nullptr);
    EXPECT_FALSE(registry->isAlive(raw));
    item.reset();
    EXPECT_FALSE(registry->contains(guid));
}

TEST_F(GuidRegistryTest, RegistryRemoveDropsTextAndObject)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    Item item(guid);
    registry->remove(guid);
    EXPECT_FALSE(registry->contains(guid));
    EXPECT_FALSE(registry->isAlive(&item));
    registry->remove(guid); // unknown now: nothing happens
    registry->remove(ZSafeObjectRegistry::createGuid());
}

TEST_F(GuidRegistryTest, InsertRefusesEmptyTextsAndNullObjects)
{
    Item item;
    const QString guid = ZSafeObjectRegistry::createGuid();
    registry->insert(QString(), &item);
    registry->insert(guid, nullptr);
    EXPECT_FALSE(registry->contains(QString()));
    EXPECT_FALSE(registry->contains(guid));
    EXPECT_FALSE(registry->isAlive(&item));
}

TEST_F(GuidRegistryTest, SecondHolderOfAGuidSurvivesTheFirstOnesDestruction)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto first = std::make_unique<Item>(guid);
    Item *firstRaw = first.get();
    Item second(guid); // e.g. loaded from data that repeats the id
    EXPECT_EQ(registry->find(guid), static_cast<ZSafeObject *>(&second));
    EXPECT_TRUE(registry->isAlive(firstRaw));

    first.reset();
    EXPECT_FALSE(registry->isAlive(firstRaw));
    EXPECT_EQ(registry->find(guid), static_cast<ZSafeObject *>(&second));
    EXPECT_TRUE(registry->isAlive(&second));
}

TEST_F(GuidRegistryTest, UnregisterWaitsForAReaderInAnotherThread)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    Item item(guid);
    std::promise<void> readerHolds, readerMayRelease;
    std::thread reader([&] {
        item.lockForRead();
        readerHolds.set_value();
        readerMayRelease.get_future().wait();
        item.unlock();
    });
    auto held = readerHolds.get_future();
    ASSERT_TRUE(guidReady(held));

    std::atomic<bool> done{false};
    auto remover = std::async(std::launch::async, [&] {
        item.unregister();
        done = true;
    });
    // The registry entry goes first, without waiting for the reader
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (registry->contains(guid) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_FALSE(registry->contains(guid));
    EXPECT_FALSE(registry->isAlive(&item));
    // The reader still holds the lock, so unregister cannot have returned
    EXPECT_FALSE(done.load());

    readerMayRelease.set_value();
    EXPECT_TRUE(guidReady(remover));
    reader.join();
    EXPECT_TRUE(done.load());
}

TEST_F(GuidRegistryTest, WriterMaySetGuidAndOthersMayLookUpMeanwhile)
{
    const QString first = ZSafeObjectRegistry::createGuid();
    const QString second = ZSafeObjectRegistry::createGuid();
    Item item(first);
    item.lockForWrite();
    // The registry never waits for an object's lock
    auto lookup = std::async(std::launch::async, [&] {
        return registry->find(first) == static_cast<ZSafeObject *>(&item) && registry->isAlive(&item);
    });
    ASSERT_TRUE(guidReady(lookup));
    EXPECT_TRUE(lookup.get());
    // The lock is recursive: the writer itself may change the GUID
    item.setGuid(second);
    item.unlock();
    EXPECT_EQ(registry->find(second), static_cast<ZSafeObject *>(&item));
    EXPECT_FALSE(registry->contains(first));
}

TEST_F(GuidRegistryTest, ConcurrentCreationLookupAndDestruction)
{
    constexpr int workers = 4;
    constexpr int perWorker = 300;
    constexpr int slotCount = workers * perWorker;
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::vector<QString> published(slotCount);
    std::vector<std::atomic<ZSafeObject *>> owners(slotCount);
    std::vector<std::atomic<bool>> ready(slotCount);

    // Readers look up whatever has been published: a GUID finds its own object or nothing
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                for (int i = 0; i < slotCount; ++i) {
                    if (!ready[i].load(std::memory_order_acquire))
                        continue;
                    ZSafeObject *found = registry->find(published[i]);
                    if (found && found != owners[i].load())
                        ++mismatches;
                }
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < workers; ++w) {
        writers.emplace_back([&, w] {
            std::vector<std::unique_ptr<Item>> items;
            for (int i = 0; i < perWorker; ++i) {
                const int slot = w * perWorker + i;
                published[slot] = ZSafeObjectRegistry::createGuid();
                items.push_back(std::make_unique<Item>());
                owners[slot] = items.back().get();
                ready[slot].store(true, std::memory_order_release);
                items.back()->setGuid(published[slot]);
                if (i % 3 == 0) {
                    // Removal protocol: unregister first, then delete
                    items.front()->unregister();
                    items.erase(items.begin());
                }
            }
        });
    }
    for (auto &t : writers)
        t.join();
    stop = true;
    for (auto &t : readers)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    for (const QString &guid : published)
        EXPECT_FALSE(registry->contains(guid));
}
