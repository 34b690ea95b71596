#include "mediafixture.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "engine/core/izorvanefile.h"
#include "base/core/zmessages.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmedianode.h"
#include "base/core/zmsgengine.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "zvtestenv.h"

namespace mediatest {

Recorder::Recorder(std::initializer_list<int> ids)
{
    for (int id : ids)
        ZMsgEngine::instance()->subscribe(this, id);
}

Recorder::~Recorder()
{
    ZMsgEngine::instance()->removeReceiver(this);
}

int Recorder::count(int id) const
{
    int n = 0;
    for (const auto &seen : m_seen)
        n += seen.first == id ? 1 : 0;
    return n;
}

QList<int> Recorder::ids() const
{
    QList<int> list;
    for (const auto &seen : m_seen)
        list << seen.first;
    return list;
}

QList<const void *> Recorder::payloads(int id) const
{
    QList<const void *> list;
    for (const auto &seen : m_seen) {
        if (seen.first == id)
            list << seen.second;
    }
    return list;
}

namespace {
// The pointer a library message carries, each read in its own id's form; null for the others
const void *payloadOf(const QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ItemCreated:
        return zmsg::read<ZMsg::ItemCreated>(event);
    case ZMsg::ItemRemoving:
        return zmsg::read<ZMsg::ItemRemoving>(event);
    case ZMsg::ItemDetached:
        return zmsg::read<ZMsg::ItemDetached>(event);
    case ZMsg::ItemRenamed:
        return zmsg::read<ZMsg::ItemRenamed>(event);
    case ZMsg::GroupCreated:
        return zmsg::read<ZMsg::GroupCreated>(event);
    case ZMsg::GroupDeleting:
        return zmsg::read<ZMsg::GroupDeleting>(event);
    case ZMsg::GroupRenamed:
        return zmsg::read<ZMsg::GroupRenamed>(event);
    case ZMsg::NodeRemoving:
        return zmsg::read<ZMsg::NodeRemoving>(event);
    case ZMsg::NodeAdded:
        return zmsg::read<ZMsg::NodeAdded>(event);
    case ZMsg::CoreRegistered:
        return zmsg::read<ZMsg::CoreRegistered>(event);
    case ZMsg::CoreUnregistered:
        return zmsg::read<ZMsg::CoreUnregistered>(event);
    case ZMsg::DrawStateChanged:
        return zmsg::read<ZMsg::DrawStateChanged>(event);
    case ZMsg::PictureOptChanged:
        return zmsg::read<ZMsg::PictureOptChanged>(event);
    case ZMsg::ThumbnailChanged:
        return zmsg::read<ZMsg::ThumbnailChanged>(event);
    default:
        return nullptr;
    }
}
} // namespace

void Recorder::customEvent(QEvent *event)
{
    m_seen.append({int(event->type()), payloadOf(event)});
}

void Holder::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    Q_UNUSED(core)
    notified << (state ? *state : -1);
    if (onNotify)
        onNotify();
}

void Holder::onCreatorInitState(ZCoreMediaCreator *creator, int state)
{
    Q_UNUSED(creator)
    initStates << state;
}

void Holder::onCreatorSourceState(ZCoreMediaCreator *creator, int *state)
{
    Q_UNUSED(creator)
    sourceStates << (state ? *state : -1);
}

long PlainFileItem::openCore(IZorvaneMedia *core)
{
    return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path);
}

void MediaTest::SetUpTestSuite()
{
    s_loader = new ZVideoPlayerLoader(zvtest::binaryPath(QStringLiteral(REELBOX_LIBRARY)));
}

void MediaTest::TearDownTestSuite()
{
    delete s_loader;
    s_loader = nullptr;
}

void MediaTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_NE(s_loader, nullptr);
    ASSERT_NE(s_loader->engine(), nullptr);
    ZShowEngine::setPlayer(s_loader->engine());
}

void MediaTest::TearDown()
{
    ZMediaManager::instance()->clear();
    QCoreApplication::sendPostedEvents();
    ZShowEngine::setPlayer(nullptr);
}

bool MediaTest::runFfmpeg(const QStringList &arguments)
{
    QString output;
    if (!zvtest::runFfmpeg(arguments, &output, 60000)) {
        ADD_FAILURE() << "ffmpeg made no " << arguments.value(arguments.size() - 1).toStdString() << ": "
                      << output.toStdString();
        return false;
    }
    return true;
}

QString MediaTest::makeClip(const QString &name, const QString &kind)
{
    const QString path = folder.filePath(name);
    QStringList args;
    if (kind == QLatin1String("video")) {
        args = QStringList{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000:duration=1", "-c:v", "libx264", "-preset", "ultrafast",
                "-c:a", "aac", "-ac", "2", "-shortest", path};
    } else if (kind == QLatin1String("silent")) {
        args = QStringList{"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=25:duration=1", "-c:v", "libx264", "-preset",
                "ultrafast", path};
    } else if (kind == QLatin1String("audio")) {
        const QString cover = folder.filePath(name + ".cover.png");
        if (!runFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=64x64", "-frames:v", "1", cover}))
            return QString();
        args = QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-i", cover, "-map", "0:a",
                "-map", "1:v", "-c:a", "libmp3lame", "-ac", "1", "-c:v", "png", "-disposition:v", "attached_pic",
                path};
    } else if (kind == QLatin1String("picture")) {
        args = QStringList{"-f", "lavfi", "-i", "testsrc2=size=200x100", "-frames:v", "1", path};
    }
    if (args.isEmpty() || !runFfmpeg(args))
        return QString();
    return QFileInfo(path).absoluteFilePath();
}

bool MediaTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return zvtest::waitUntil(condition, timeoutMs);
}

void LibraryTest::SetUp()
{
    MediaTest::SetUp();
    manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    media = manager->topGroup(ZMediaManager::MediaGroupType);
}

void LibraryTest::TearDown()
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    MediaTest::TearDown();
}

ZMediaItemBase *LibraryTest::addClip(ZMediaGroup *group, const QString &name, const QString &kind, int type)
{
    const QString path = makeClip(name, kind);
    ZMediaItemBase *item = manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), type, path);
    EXPECT_TRUE(item && waitFor([item] { return item->initState() != 2; }));
    return item;
}

ZPrePlanMediaItem *LibraryTest::addPrePlan(ZMediaGroup *group, const QString &name)
{
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = name;
    return qobject_cast<ZPrePlanMediaItem *>(manager->createItemFromInfo(group, record));
}

ZMediaGroup *LibraryTest::addGroup(ZMediaNode *parent, const QString &name, int type)
{
    return manager->createGroup(ZSafeObjectRegistry::createGuid(), name, type, parent, -1, false, true);
}

QStringList childNames(ZMediaNode *parent)
{
    QStringList names;
    for (ZMediaNode *child : parent->children()) {
        if (auto *group = qobject_cast<ZMediaGroup *>(child))
            names << group->name();
        else
            names << static_cast<ZMediaItemBase *>(child)->name();
    }
    return names;
}

} // namespace mediatest
