#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QTemporaryDir>
#include <any>

#include "model/media/zcorefilemediaitembase.h"
#include "model/media/zcoremediauser.h"

class ZMediaGroup;
class ZMediaManager;
class ZMediaNode;
class ZPrePlanMediaItem;
class ZVideoPlayerLoader;

namespace mediatest {

// Records the messages of the ids it subscribed to: id and the payload's pointer (raw, or the
// node / object in a std::any), in arrival order.
class Recorder : public QObject
{
public:
    explicit Recorder(std::initializer_list<int> ids);
    ~Recorder() override;
    int count(int id) const;
    QList<int> ids() const;
    QList<const void *> payloads(int id) const;
    void clear() { m_seen.clear(); }

protected:
    void customEvent(QEvent *event) override;

private:
    QList<QPair<int, const void *>> m_seen;
};

// A holder that records what its creators tell it.
class Holder : public ZCoreMediaUser
{
public:
    QList<int> notified;
    QList<int> initStates;
    QList<int> sourceStates;
    std::function<void()> onNotify;
    void onCreatorNotify(IZorvaneMedia *core, int *state) override;
    void onCreatorInitState(ZCoreMediaCreator *creator, int state) override;
    void onCreatorSourceState(ZCoreMediaCreator *creator, int *state) override;
};

// A file-object item of its record that opens the record's path.
class PlainFileItem : public ZCoreFileMediaItemBase
{
public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;
    long openCore(IZorvaneMedia *core) override;
    void updateFromPack(const ZDataPack &) override {}
};

// The real engine for the suite, a temporary folder, clips made by ffmpeg, and an empty media
// library after each test.
class MediaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A clip made by ffmpeg: "video" (160x120, 1 s, with sound), "audio" (1 s, with a cover
    // picture stream), "picture" (a png), "silent" (video only). The name decides the suffix.
    QString makeClip(const QString &name, const QString &kind);
    static bool runFfmpeg(const QStringList &arguments);
    // Engine objects alive now.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);

    QTemporaryDir folder;
    static inline ZVideoPlayerLoader *s_loader = nullptr;
};

// The names of the children, groups and items alike, in order.
QStringList childNames(ZMediaNode *parent);

// A library with the default groups of an opened project, and helpers that fill it; no project
// is open after a test.
class LibraryTest : public MediaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A file item of a clip made by ffmpeg, probed.
    ZMediaItemBase *addClip(ZMediaGroup *group, const QString &name, const QString &kind = QStringLiteral("silent"),
                            int type = 1);
    ZPrePlanMediaItem *addPrePlan(ZMediaGroup *group, const QString &name);
    ZMediaGroup *addGroup(ZMediaNode *parent, const QString &name, int type = 8);

    ZMediaManager *manager = nullptr;
    ZMediaGroup *media = nullptr;
};

} // namespace mediatest
