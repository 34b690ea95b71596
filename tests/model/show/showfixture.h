#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QList>
#include <QObject>
#include <any>
#include <functional>
#include <memory>

#include "model/show/iprogramcontainer.h"
#include "recordingengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zdatapack.h"

class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
class ZStageItem;

namespace showtest {

// Media items of the tests: a record as given, each engine object opened on the record's path.
class FixtureMedia : public ZCoreFileMediaItemBase
{
public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;
    long openCore(IZorvaneMedia *core) override;
    void updateFromPack(const ZDataPack &) override {}
};

// The same with one engine object for all holders.
class FixtureSingleMedia : public ZCoreSingleCoreMediaItemBase
{
public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;
    long openCore(IZorvaneMedia *core) override;
    void updateFromPack(const ZDataPack &) override {}
};

// The launcher's part: makes and owns programs and file items.
class Container : public IProgramContainer
{
public:
    ~Container() override;
    QList<ZProgramItem *> &programs() override { return m_programs; }
    ZProgramItem *createProgram(const ZDataPack &pack) override;
    bool removeProgram(ZProgramItem *program) override;
    ZProgramItem *programAt(int index) override;
    ZProgramItem *programOfCore(IZorvaneProgram *core) override;
    void moveProgram(ZProgramItem *program, int index) override;
    ZProgramFileItemBase *createFileItemForProgram(const ZDataPack &pack, ZProgramItem *program,
                                                   IZorvaneMedia *core) override;
    ZProgramFileItemBase *createFileItemFromRecord(const ZDataPack &pack, const st_ProgramFileInfoStru &record,
                                                   IZorvaneMedia *core, ZProgramLayerItem *layer, bool flag,
                                                   bool place) override;
    ZProgramFileItemBase *createFileItem(const QString &guid, ZMediaItemBase *media, IZorvaneMedia *core,
                                         ZProgramLayerItem *layer, const PointRect &position, int value, bool flag1,
                                         bool flag2) override;
    void clear();
    bool refuseFileItems = false;
    // File items are made as their kind's creator makes them, not as plain items.
    bool kinds = false;
    // Called with each new program.
    std::function<void(ZProgramItem *)> onCreateProgram;

private:
    ZProgramFileItemBase *makeItem(const QString &guid, ZMediaItemBase *media) const;
    QList<ZProgramItem *> m_programs;
};

// Records the messages of some ids, in order, each read in its id's declared form (see
// zvtest::MessageRecord): the sender and value of a Value message, the pointer (as void *) of an
// Object message, the text of a Text message, nothing more of a signal.
class Probe : public QObject
{
public:
    struct Message
    {
        int id;
        QObject *sender;
        std::any payload;
    };
    explicit Probe(std::initializer_list<int> ids);
    QList<Message> messages;
    QList<int> ids() const;
    int count(int id) const;
    template <class T>
    T payload(int index) const
    {
        return std::any_cast<T>(messages.at(index).payload);
    }
    void clear() { messages.clear(); }

protected:
    void customEvent(QEvent *event) override;
};

// A canvas-sized quadrilateral.
PointRect rectAt(double x, double y, double w, double h);

class ShowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A media item registered under a new GUID; kept until the test ends.
    ZMediaItemBase *makeMedia(int type, const QString &name, qint64 duration = 60000, bool single = false);
    // A program with layers named 图层1, 图层2 ..., made through the container and the manager.
    ZProgramItem *makeProgram(const QString &name, int layers = 1);
    // A file pack for the media at a position.
    static ZDataPack filePack(ZMediaItemBase *media, const PointRect &position, const QString &guid = QString());
    // Creates a file item from a pack in a layer of an open program.
    ZProgramFileItemBase *place(ZProgramLayerItem *layer, ZMediaItemBase *media, const PointRect &position = rectAt(0, 0, 100, 100));
    // Makes a file item through the creator table, as the program container does, and places it
    // in the layer; kindType chooses another entry of the table than the media's own type. Null
    // when the table has no entry or the program does not take it.
    ZProgramFileItemBase *placeThroughCreators(ZMediaItemBase *item, ZProgramLayerItem *layer,
                                               const PointRect &position = rectAt(0, 0, 100, 100), int kindType = 0);
    // What a canvas view does when it shows a placed file: a frame on the file's canvas, then the label.
    static void showFrame(ZProgramFileItemBase *file);
    // A stored program pack with one layer holding a file of each media item, left to right.
    ZDataPack storedPack(const QString &name, const QList<ZMediaItemBase *> &items, QStringList *fileGuids = nullptr);
    // A pre-plan storing the program packs (the second for the Zeta stages), registered under
    // the GUID (a new one when empty); kept until the test ends.
    ZPrePlanMediaItem *makePreplan(const QList<ZDataPack> &packs, const QString &guid = QString());
    static recording::File *fileOf(ZProgramFileItemBase *file);
    static recording::Program *programOf(ZProgramItem *program);
    static recording::RenderItem *itemOf(ZProgramFileItemBase *file);
    // Reports a play state of an engine file as the media model passes it on.
    void reportFileState(ZProgramFileItemBase *file, int state);
    // Reports a play state of an engine program as the engine-callback holder does.
    static void reportProgramState(ZProgramItem *program, int state);
    // From now on each seek a program's engine object accepts is reported finished, queued onto
    // the main thread as the engine's status thread reports it.
    void reportProgramSeeks();
    // From now on each Open an engine file accepts is reported opened, queued as reportProgramSeeks.
    void reportFileOpens();

    recording::Log log;
    std::unique_ptr<recording::Engine> engine;
    Container container;
    ZStageItem *output = nullptr;
    ZStageItem *preedit = nullptr;
    QList<ZMediaItemBase *> media;
    QList<ZPrePlanMediaItem *> preplans;
};

} // namespace showtest
