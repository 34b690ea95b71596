#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "panelfixture.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "menurows.h"

using menurows::shownIn;
using namespace paneltest;

namespace {

std::unique_ptr<ZMediaGroup> makeGroup(int type, int mask)
{
    auto group = std::make_unique<ZMediaGroup>(ZSafeObjectRegistry::createGuid(), QStringLiteral("g"), type);
    group->setAcceptTypes(mask);
    return group;
}

std::unique_ptr<QMimeData> mimeOf(const QStringList &formats)
{
    auto data = std::make_unique<QMimeData>();
    for (const QString &format : formats)
        data->setData(format, QByteArray("x"));
    return data;
}

TEST(ContainerBase, DragEnterByGroupTypeMaskAndFormat)
{
    struct Case
    {
        int type;
        int mask;
        QStringList formats;
        bool accepted;
    };
    const int mediaMask = 0x1;
    const QList<Case> cases = {
        {1, mediaMask, {"zmedia/video"}, true},
        {1, mediaMask, {"zmedia/preplan"}, false},
        {1, mediaMask, {"zmedia/effect"}, false},
        {1, mediaMask, {"zmedia/entrance"}, false},
        {1, mediaMask, {"zmedia/effect;znode"}, true},
        {1, mediaMask, {";znode"}, true},
        {1, mediaMask, {"zmedia/preplan", "zmedia/video"}, true},
        {1, mediaMask, {"text/uri-list"}, true},
        {1, mediaMask, {"application/x-other"}, false},
        {8, 0x20000, {"zmedia/preplan"}, true},
        {8, 0x20000, {"zmedia/video"}, false},
        {8, 0x20000, {"text/uri-list"}, false},
        {2, 0x400, {"zmedia/playlist"}, true},
        {2, 0x400, {"text/uri-list"}, false},
        {16, mediaMask, {"zmedia/video"}, false},
        {16, mediaMask, {"text/uri-list"}, false},
        {64, mediaMask, {";znode"}, false},
        {128, mediaMask, {"zmedia/video"}, false},
        {128, mediaMask, {"text/uri-list"}, false},
        {256, mediaMask, {"text/uri-list"}, true},
    };
    for (const Case &c : cases) {
        auto group = makeGroup(c.type, c.mask);
        auto data = mimeOf(c.formats);
        EXPECT_EQ(ZMediaContainerBase::acceptsDrag(group.get(), data.get()), c.accepted)
            << "type " << c.type << " formats " << c.formats.join(' ').toStdString();
    }
    auto data = mimeOf({"zmedia/video"});
    EXPECT_FALSE(ZMediaContainerBase::acceptsDrag(nullptr, data.get()));

    // The handler takes the rule's answer
    BareView view;
    QDragEnterEvent refused(QPoint(1, 1), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "no group";
    auto group = makeGroup(1, mediaMask);
    view.setGroup(group.get(), {});
    QDragEnterEvent taken(QPoint(1, 1), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    taken.setAccepted(false);
    QCoreApplication::sendEvent(&view, &taken);
    EXPECT_TRUE(taken.isAccepted());
}

TEST(ContainerBase, AddMediaMenuEntriesByGroupType)
{
    struct Case
    {
        int type;
        QList<int> visible;
        QList<int> hidden;
    };
    const QList<Case> cases = {
        {1, {1362, 1378, 1408, 1438}, {1395, 1437, 1439, 4129, 4130, 1384}},
        {2, {1395}, {1362, 1408, 1437}},
        {8, {1437, 1439}, {1362, 1395, 4129, 4132}},
        {16, {}, {1362, 1395, 1437}},
        {64, {}, {1362, 1408}},
        {256, {1362, 1397}, {1395}},
    };
    for (const Case &c : cases) {
        auto group = makeGroup(c.type, 1);
        BareView view;
        view.setGroup(group.get(), {});
        for (int id : c.visible)
            EXPECT_TRUE(shownIn(zmediamenus::addMediaRows(view.addMenuPanel()), id)) << "type " << c.type << " id " << id;
        for (int id : c.hidden)
            EXPECT_FALSE(shownIn(zmediamenus::addMediaRows(view.addMenuPanel()), id)) << "type " << c.type << " id " << id;
    }
    BareView empty;
    EXPECT_FALSE(shownIn(zmediamenus::addMediaRows(empty.addMenuPanel()), 1362));
}

class FolderExpansion : public ::testing::Test
{
protected:
    void touch(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

TEST_F(FolderExpansion, OwnEntriesBeforeSubFoldersDepthFirst)
{
    touch("b.mp4");
    touch("A.png");
    touch("note.txt");
    touch("sub2/z.mp4");
    touch("Sub1/c.mp3");
    touch("Sub1/deep/d.mp4");
    QStringList out{"kept"};
    ZMediaLibWidget::resolverDir(dir.path(), {"*.mp4", "*.png", "*.mp3"}, out);
    const QString root = QDir(dir.path()).absolutePath();
    EXPECT_EQ(out, QStringList({"kept", root + "/A.png", root + "/b.mp4", root + "/Sub1/c.mp3",
                                root + "/Sub1/deep/d.mp4", root + "/sub2/z.mp4"}));
    EXPECT_TRUE(ZMediaLibWidget::getFileList(QString(), {"*.mp4"}).isEmpty());
}

TEST_F(FolderExpansion, LinkLoopVisitsEachFolderOnce)
{
    touch("loop/a.mp4");
    ASSERT_TRUE(QFile::link(dir.filePath("loop"), dir.filePath("loop/again")));
    QStringList out;
    ZMediaLibWidget::resolverDir(dir.path(), {"*.mp4"}, out);
    EXPECT_EQ(out, QStringList({QDir(dir.path()).absolutePath() + "/loop/a.mp4"}));
}

class FileDrop : public mediatest::LibraryTest
{
protected:
    void drop(BareView &view, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the handler: the application hands drops only to the drag manager's target
        static_cast<QObject &>(view).event(&event);
    }
};

TEST_F(FileDrop, FoldersExpandAndTheNewItemsAreRevealedInPathOrder)
{
    const QString clipA = makeClip("a_first.mp4", "silent");
    QDir(folder.path()).mkpath("drop/inner");
    const QString inner = folder.filePath("drop/inner/b_clip.mp4");
    ASSERT_TRUE(QFile::copy(clipA, inner));
    const QString picture = makeClip("c_pic_src.png", "picture");
    const QString own = folder.filePath("drop/c_pic.png");
    ASSERT_TRUE(QFile::copy(picture, own));
    {
        QFile text(folder.filePath("drop/readme.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    }
    BareView view;
    view.setGroup(media, {});
    zvtest::MessageLog<ZMsg::RevealItems> messages;
    const int before = media->childCount();
    drop(view, {QUrl::fromLocalFile(clipA), QUrl::fromLocalFile(folder.filePath("drop"))});
    // The add command announces its items, then the drop its own in path order
    ASSERT_GE(revealed(messages).size(), 1) << "1612 is delivered before the drop returns";
    const QList<ZMediaItemBase *> items = revealed(messages).last();
    QStringList paths;
    for (ZMediaItemBase *item : items)
        paths << QFileInfo(item->path()).absoluteFilePath();
    EXPECT_EQ(paths, QStringList({QFileInfo(clipA).absoluteFilePath(), QFileInfo(own).absoluteFilePath(),
                                  QFileInfo(inner).absoluteFilePath()}));
    EXPECT_EQ(media->childCount(), before + 3);
    for (ZMediaItemBase *item : items)
        EXPECT_EQ(item->parentGroup(), media);
}

TEST_F(FileDrop, NothingWithoutGroupUrlsOrMediaFiles)
{
    QDir(folder.path()).mkpath("plain");
    {
        QFile text(folder.filePath("plain/readme.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    }
    zvtest::MessageLog<ZMsg::RevealItems> messages;
    BareView noGroup;
    drop(noGroup, {QUrl::fromLocalFile(makeClip("x.mp4", "silent"))});
    BareView view;
    view.setGroup(media, {});
    const int before = media->childCount();
    drop(view, {QUrl::fromLocalFile(folder.filePath("plain"))});
    drop(view, {});
    EXPECT_TRUE(revealed(messages).isEmpty());
    EXPECT_EQ(media->childCount(), before);
}

} // namespace
