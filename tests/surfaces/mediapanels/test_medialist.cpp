#include <gtest/gtest.h>

#include <QDataStream>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <memory>

#include "panelfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/bridge/st_officemediastru.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zpreplanmedialistitemwidget.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "zvqueuedcommands.h"
#include "base/core/zmessages.h"
#include "menurows.h"

using menurows::shownIn;
using menurows::enabledIn;
using menurows::tickedIn;
using namespace paneltest;

namespace {

QString guidIn(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    QString guid;
    stream >> guid;
    return guid;
}

class MediaList : public ListViewTest
{
protected:
    // Rows for every node below the group, as the tab container makes them from the model's messages.
    void fill(ZMediaGroup *group)
    {
        for (ZMediaNode *child : group->children()) {
            if (auto *sub = qobject_cast<ZMediaGroup *>(child)) {
                view->addGroupNode(sub, false);
                fill(sub);
            } else {
                view->addMediaItem(child);
            }
        }
    }
    void show(ZMediaGroup *group, const ZMediaContainerBase::ItemFilter &filter = {})
    {
        view->setGroup(group, filter);
        fill(group);
        ASSERT_TRUE(view->setGroup(group, filter));
    }
    // Names of the placed rows in tree order, children indented by "-".
    QStringList placed() const
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(view->getMediaTreeWidget()); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                ++depth;
            names << QString(depth, QLatin1Char('-')) + (*it)->text(0);
        }
        return names;
    }
    ZMediaListItemWidget *row(ZMediaNode *node) const { return view->rowOf(node); }
    QTreeWidgetItem *item(ZMediaNode *node) const { return static_cast<QTreeWidgetItem *>(view->rowOf(node)); }
    void select(const QList<ZMediaNode *> &nodes)
    {
        ZMediaTreeWidget *tree = view->getMediaTreeWidget();
        tree->clearSelection();
        for (ZMediaNode *node : nodes)
            item(node)->setSelected(true);
        if (!nodes.isEmpty())
            tree->setCurrentItem(item(nodes.first()), 0, QItemSelectionModel::NoUpdate);
    }
    void sendDrop(const QMimeData &data, const QPoint &viewPoint)
    {
        QDropEvent event(QPointF(viewPoint), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject &>(*view).event(&event);
    }
    // A point of the view over the row at the given height inside it.
    QPoint pointOver(ZMediaNode *node, int dy) const
    {
        ZMediaTreeWidget *tree = view->getMediaTreeWidget();
        const QRect rect = tree->visualItemRect(item(node));
        return tree->viewport()->mapTo(view.get(), QPoint(rect.x() + 20, rect.top() + dy));
    }

};

TEST_F(MediaList, RowsShowTextsAndStateColours)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *audio = addClip(media, "a.mp3", "audio", 2);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    show(media);
    ZMediaListItemWidget *videoRow = row(video);
    ASSERT_TRUE(videoRow);
    EXPECT_EQ(videoRow->text(0), QStringLiteral("v.mp4"));
    EXPECT_EQ(videoRow->text(1), video->typeName());
    EXPECT_EQ(videoRow->text(2), QStringLiteral("96*64"));
    EXPECT_EQ(videoRow->text(3), QStringLiteral("00:00:01"));
    EXPECT_EQ(videoRow->text(4), video->path());
    EXPECT_EQ(row(audio)->text(2), QStringLiteral("无"));
    EXPECT_EQ(row(folder)->text(0), QStringLiteral("folder"));
    EXPECT_EQ(videoRow->getMediaListItemGuid(), video->guid());
    EXPECT_EQ(videoRow->getContainer(), view.get());

    video->setSourceState(6);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(videoRow->foreground(column).color(), QColor(255, 0, 0)) << column;
    EXPECT_EQ(videoRow->text(2), QStringLiteral("未知"));
    EXPECT_EQ(videoRow->text(3), QStringLiteral("未知"));

    video->setEnabled(false);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(videoRow->foreground(column).color(), QColor(80, 80, 80)) << "disabled wins while missing";
    EXPECT_EQ(videoRow->text(2), QStringLiteral("96*64"));

    video->setEnabled(true);
    video->setSourceState(7);
    EXPECT_EQ(videoRow->foreground(4).color(), QColor(255, 255, 255));
    videoRow->onPictureOptChange(true);
    EXPECT_EQ(videoRow->foreground(0).color(), QColor(139, 239, 219));
}

TEST_F(MediaList, LoadingRowsStepThroughTwelveFrames)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    show(media);
    ZMediaListItemWidget *videoRow = row(video);
    QList<qint64> keys;
    for (int i = 0; i < 12; ++i) {
        ASSERT_FALSE(ZMediaListItemWidget::getLoadingIcon(i).isNull()) << i;
        keys << ZMediaListItemWidget::getLoadingIcon(i).cacheKey();
    }
    EXPECT_TRUE(ZMediaListItemWidget::getLoadingIcon(12).isNull());
    EXPECT_EQ(ZMediaListItemWidget::getLoadingIcon(0).cacheKey(), keys.first()) << "loaded once";

    video->setInitState(2);
    EXPECT_TRUE(videoRow->isLoadingAnimated());
    QList<QImage> frames;
    ASSERT_TRUE(waitFor([&] {
        const QImage shown = videoRow->icon(0).pixmap(24, 24).toImage();
        if (frames.isEmpty() || frames.last() != shown)
            frames << shown;
        return frames.size() >= 4;
    }, 5000));
    video->setInitState(3);
    EXPECT_FALSE(videoRow->isLoadingAnimated());
}

TEST_F(MediaList, HeadersAndColumnsFollowTheListAndGroupType)
{
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    const QStringList media5 = {"  缩略图-名称", "类型", "分辨率", "时长", "路径"};
    QStringList headers;
    for (int i = 0; i < tree->columnCount(); ++i)
        headers << tree->headerItem()->text(i);
    EXPECT_EQ(headers, media5);
    EXPECT_EQ(tree->header()->height(), 35);

    ZMediaGroup *playlists = manager->topGroup(ZMediaManager::PlaylistGroupType);
    ASSERT_TRUE(playlists);
    view->setGroup(playlists, {});
    EXPECT_TRUE(tree->isColumnHidden(2));
    EXPECT_TRUE(tree->isColumnHidden(4));
    EXPECT_FALSE(tree->isColumnHidden(3));
    view->setGroup(media, {});
    EXPECT_FALSE(tree->isColumnHidden(2));

    ZMediaListContainer preplans;
    preplans.setTreeWidgetType(ZMediaListContainer::PrePlanList);
    ZMediaTreeWidget *preplanTree = preplans.getMediaTreeWidget();
    EXPECT_EQ(preplanTree->columnCount(), 3);
    EXPECT_EQ(preplanTree->headerItem()->text(0), QStringLiteral("  缩略图-预案"));
    EXPECT_EQ(preplanTree->headerItem()->text(1), QStringLiteral("快捷键"));
    EXPECT_EQ(preplanTree->headerItem()->text(2), QStringLiteral("操作"));
}

TEST_F(MediaList, GroupTreeFilterAndRefresh)
{
    ZMediaItemBase *first = addClip(media, "a.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    ZMediaItemBase *inner = addClip(folder, "b.png", "picture", 4);
    ZMediaItemBase *last = addClip(media, "c.mp4", "silent", 1);
    folder->setUnfold(true);
    show(media);
    EXPECT_EQ(placed(), QStringList({"a.mp4", "folder", "-b.png", "c.mp4"}));

    const auto videosOnly = [](ZMediaItemBase *item) { return item->mediaType() == 1; };
    view->setGroup(media, videosOnly);
    EXPECT_EQ(placed(), QStringList({"a.mp4", "folder", "c.mp4"}));
    view->setGroup(media, videosOnly);

    // The model's change re-places the rows once, through the current filter
    media->beginUpdate();
    media->moveChild(last, 0);
    media->endUpdate();
    EXPECT_EQ(placed(), QStringList({"c.mp4", "a.mp4", "folder"}));
    EXPECT_EQ(view->rowCount(), 4) << "rows are never rebuilt";
    Q_UNUSED(first)
    Q_UNUSED(inner)

    // A row of a hidden node stays, 0 high
    view->setGroup(media, {});
    first->setVisible(false);
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    EXPECT_EQ(tree->visualItemRect(item(first)).height(), 0);
    EXPECT_EQ(tree->visualItemRect(item(last)).height(), 32);
}

TEST_F(MediaList, RenameRunsTheCommandOfTheEditedRow)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *other = addClip(media, "w.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    show(media);
    CommandPacks renames(ZPanelCommands::RenameId);
    CommandPacks groupRenames(ZPanelCommands::RenameGroupId);
    select({other});
    QString text = QStringLiteral("  new name ");
    view->onItemTextEdit(item(video), 0, text);
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames.arg(0, 0).toString(), video->guid()) << "the edited row, not the selected one";
    EXPECT_EQ(renames.arg(0, 1).toString(), QStringLiteral("new name"));

    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(video->name(), QStringLiteral("new name"));
    QString same = QStringLiteral(" new name ");
    view->onItemTextEdit(item(video), 0, same);
    EXPECT_EQ(renames.count(), 1) << "the current name runs nothing";
    QString empty;
    item(video)->setText(0, QString());
    view->onItemTextEdit(item(video), 0, empty);
    EXPECT_EQ(item(video)->text(0), QStringLiteral("new name"));
    EXPECT_EQ(renames.count(), 1);

    QString folderName = QStringLiteral("folder");
    view->onItemTextEdit(item(folder), 0, folderName);
    ASSERT_EQ(groupRenames.count(), 1) << "a folder renamed to its name still runs";
    EXPECT_EQ(groupRenames.arg(0, 0).toString(), folder->guid());
}

TEST_F(MediaList, EmptyPrePlanNameAsksAndEditsAgain)
{
    ZMediaGroup *preplans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *preplan = addPrePlan(preplans, "plan");
    ASSERT_TRUE(preplan);
    view->setTreeWidgetType(ZMediaListContainer::PrePlanList);
    show(preplans);
    ASSERT_TRUE(row(preplan));
    view->show();
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    QString empty;
    view->onItemTextEdit(item(preplan), 0, empty);
    EXPECT_EQ(item(preplan)->text(0), QStringLiteral("plan"));
    ASSERT_TRUE(waitFor([&] { return !seen.isEmpty(); }, 5000));
    EXPECT_TRUE(seen.contains(QStringLiteral("预案名称为空"))) << seen.join('|').toStdString();
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    EXPECT_TRUE(waitFor(
        [&] {
            auto *editor = tree->findChild<QLineEdit *>();
            return editor && editor->isVisible();
        },
        5000))
        << "the row edits again";
}

TEST_F(MediaList, DragDataNamesGrowPerItem)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *picture = addClip(media, "p.png", "picture", 4);
    ZMediaItemBase *loading = addClip(media, "l.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    show(media);
    loading->setInitState(2);

    std::unique_ptr<QMimeData> data(ZMediaTreeWidget::dragDataOf({item(video), item(loading), item(picture)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList({"zmedia/video", "zmedia/videozmedia/picture"}));
    EXPECT_EQ(guidIn(data->data("zmedia/video")), video->guid());
    EXPECT_EQ(guidIn(data->data("zmedia/videozmedia/picture")), picture->guid());

    std::unique_ptr<QMimeData> withFolder(ZMediaTreeWidget::dragDataOf({item(video), item(folder), item(picture)}));
    EXPECT_EQ(withFolder->formats(), QStringList({"zmedia/video;znode", "zmedia/video;znodezmedia/picture;znode"}));

    std::unique_ptr<QMimeData> folders(ZMediaTreeWidget::dragDataOf({item(folder)}));
    EXPECT_EQ(folders->formats(), QStringList({";znode"}));
    EXPECT_TRUE(folders->data(";znode").isEmpty());

    picture->setEnabled(false);
    std::unique_ptr<QMimeData> disabled(ZMediaTreeWidget::dragDataOf({item(picture)}));
    EXPECT_EQ(disabled->formats(), QStringList({";znode"}));
}

TEST_F(MediaList, DropPositionsOverRows)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    show(media);
    const QRect rect(0, 100, 200, 32);
    struct Case
    {
        int dy;
        int folderCode;
        int itemCode;
    };
    const QList<Case> cases = {{0, 1, 1}, {9, 1, 1}, {10, 2, 1}, {15, 2, 1}, {16, 2, 3}, {21, 2, 3}, {22, 3, 3},
                               {31, 3, 3}};
    for (const Case &c : cases) {
        const QPoint pos(5, 100 + c.dy);
        EXPECT_EQ(ZMediaTreeWidget::dropPosition(item(folder), rect, pos), c.folderCode) << c.dy;
        EXPECT_EQ(ZMediaTreeWidget::dropPosition(item(video), rect, pos), c.itemCode) << c.dy;
    }
    EXPECT_EQ(ZMediaTreeWidget::dropPosition(item(video), rect, QPoint(5, 140)), 0);

    // The marker: top line, box, bottom line
    view->show();
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    const QRect folderRect = tree->visualItemRect(item(folder));
    const QList<QLabel *> lines = view->dropLines();
    EXPECT_EQ(view->placeDropMarker(item(folder), folderRect, folderRect.topLeft() + QPoint(5, 2)), 1);
    EXPECT_TRUE(lines[0]->isVisible() && !lines[1]->isVisible() && !lines[2]->isVisible());
    EXPECT_EQ(view->placeDropMarker(item(folder), folderRect, folderRect.topLeft() + QPoint(5, 15)), 2);
    EXPECT_TRUE(lines[0]->isVisible() && lines[1]->isVisible() && lines[2]->isVisible() && lines[3]->isVisible());
    EXPECT_EQ(view->placeDropMarker(item(folder), folderRect, folderRect.topLeft() + QPoint(5, 30)), 3);
    EXPECT_TRUE(!lines[0]->isVisible() && lines[1]->isVisible());
}

TEST_F(MediaList, DropMovesTheCarriedNodesInTheirOrder)
{
    ZMediaItemBase *a = addClip(media, "a.mp4", "silent", 1);
    ZMediaItemBase *b = addClip(media, "b.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    ZMediaGroup *sub = addGroup(folder, "sub", media->groupType());
    folder->setUnfold(true);
    show(media);
    view->show();
    CommandPacks moves(ZPanelCommands::MoveMediaNodesId);

    std::unique_ptr<QMimeData> data(ZMediaTreeWidget::dragDataOf({item(b), item(a)}));
    sendDrop(*data, pointOver(folder, 16));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.guidList(0, 0), QStringList({b->guid(), a->guid()}));
    EXPECT_EQ(moves.arg(0, 1).toString(), folder->guid());
    EXPECT_EQ(moves.arg(0, 2).toInt(), 2);

    // A folder is never moved into itself or below itself
    QMimeData nodes;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << folder->guid();
    }
    nodes.setData(QStringLiteral(";znode"), bytes);
    sendDrop(nodes, pointOver(sub, 2));
    ASSERT_EQ(moves.count(), 2);
    EXPECT_TRUE(moves.guidList(1, 0).isEmpty());
    EXPECT_EQ(moves.arg(1, 1).toString(), sub->guid());
    EXPECT_EQ(moves.arg(1, 2).toInt(), 1);
    EXPECT_TRUE(waitFor([&] { return view->getMediaTreeWidget()->hasFocus() || !view->isActiveWindow(); }, 2000));
}

TEST_F(MediaList, DroppedFilesGoToTheRowsFolder)
{
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    ZMediaItemBase *inside = addClip(folder, "in.mp4", "silent", 1);
    ZMediaItemBase *top = addClip(media, "top.mp4", "silent", 1);
    folder->setUnfold(true);
    show(media);
    view->show();
    const QString clip = makeClip("dropped.mp4", "silent");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(clip)});
    sendDrop(files, pointOver(inside, 16));
    ASSERT_TRUE(waitFor([folder] { return folder->childCount() == 2; }));
    EXPECT_EQ(qobject_cast<ZMediaItemBase *>(folder->children().last())->path(), clip);

    const QString second = makeClip("second.mp4", "silent");
    files.setUrls({QUrl::fromLocalFile(second)});
    const int before = media->childCount();
    sendDrop(files, pointOver(top, 16));
    EXPECT_TRUE(waitFor([this, before] { return media->childCount() == before + 1; }))
        << "a top-level row's files go to the shown group";
}

TEST_F(MediaList, PageKeysTurnOnlyOfficeDocuments)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    show(media);
    CommandPacks pages(ZPanelCommands::OfficePrevNextId);
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    tree->setCurrentItem(item(video));
    const int scroll = tree->verticalScrollBar()->value();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &down);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(tree->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(tree->currentItem(), item(video));

    // A document turns back with Page Up (1) and on with Page Down (0)
    ZOfficeMedia *doc = addPdf("doc.pdf");
    ASSERT_TRUE(doc);
    view->addMediaItem(doc);
    tree->setCurrentItem(item(doc));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &up);
    QCoreApplication::sendEvent(tree, &down);
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.arg(0, 0).toString(), doc->guid());
    EXPECT_EQ(pages.arg(0, 1).toInt(), 1);
    EXPECT_EQ(pages.arg(1, 1).toInt(), 0);
}

TEST_F(MediaList, ItemMenuEntriesBySelectionTypeAndGroup)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *picture = addClip(media, "p.png", "picture", 4);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    show(media);
    select({folder});
    ZMediaListItemWidget *folderRow = row(folder);
    for (int id : {1362, 1378, 1387, 1405, 1408, 1409})
        EXPECT_TRUE(shownIn(folderRow->menuRows(false), id)) << id;
    select({folder, video});
    EXPECT_TRUE(shownIn(folderRow->menuRows(false), 1387));
    EXPECT_FALSE(shownIn(folderRow->menuRows(false), 1405));
    EXPECT_FALSE(shownIn(folderRow->menuRows(false), 1362));

    select({video});
    ZMediaListItemWidget *videoRow = row(video);
    for (int id : {1385, 1386, 1387, 1405, 1411, 1435, 1362})
        EXPECT_TRUE(shownIn(videoRow->menuRows(false), id)) << id;
    for (int id : {1413, 1400, 1414, 1412, 1395, 4129, 1569})
        EXPECT_FALSE(shownIn(videoRow->menuRows(false), id)) << id;
    select({picture});
    EXPECT_TRUE(shownIn(row(picture)->menuRows(false), 1413));
    EXPECT_FALSE(shownIn(row(picture)->menuRows(false), 1386));
    EXPECT_TRUE(enabledIn(videoRow->menuRows(true), 1411));
    video->setSourceState(6);
    EXPECT_FALSE(enabledIn(videoRow->menuRows(true), 1411));

    // Entries without their own action go to the view's callbacks
    QList<int> ran;
    view->setMenuExecFunc([&ran](int id) {
        ran << id;
        return true;
    });
    // The library's ticks are for its own entries: a row's plain entry is never ticked
    view->setMenuCheckedFunc([](int) { return true; });
    EXPECT_TRUE(videoRow->menuExec(1362));
    EXPECT_EQ(ran, QList<int>({1362}));
    EXPECT_FALSE(tickedIn(videoRow->menuRows(false), 1362));
    EXPECT_FALSE(tickedIn(videoRow->menuRows(false), 1413));
}

TEST_F(MediaList, PrePlanEntriesAndKeyBinding)
{
    ZMediaGroup *kv = manager->createGroup(QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"),
                                           QStringLiteral("主ZV"), 8,
                                           manager->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    ASSERT_TRUE(kv && kv->isKVGroup());
    ZPrePlanMediaItem *main = addPrePlan(kv, "main");
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, "plan");
    ASSERT_TRUE(main && plan);

    ZMediaListContainer kvView;
    kvView.setTreeWidgetType(ZMediaListContainer::PrePlanList);
    kvView.setGroup(kv, {});
    kvView.addMediaItem(main);
    ZMediaListItemWidget *mainRow = kvView.rowOf(main);
    ASSERT_TRUE(dynamic_cast<ZPrePlanMediaListItemWidget *>(mainRow));
    static_cast<QTreeWidgetItem *>(mainRow)->setSelected(true);
    manager->setCurrentGroup(kv);
    for (int id : {1414, 1415, 1416, 1417, 1418, 1419, 1420})
        EXPECT_TRUE(shownIn(mainRow->menuRows(false), id)) << id;
    EXPECT_FALSE(shownIn(mainRow->menuRows(false), 1400));
    EXPECT_FALSE(shownIn(mainRow->menuRows(false), 1436));

    CommandPacks binds(ZPanelCommands::KVShortCutBindId);
    main->preplanRecord()->kvshortcut = 1;
    EXPECT_TRUE(tickedIn(mainRow->menuRows(false), 1415));
    EXPECT_FALSE(tickedIn(mainRow->menuRows(false), 1414));
    mainRow->menuExec(1415);
    mainRow->menuExec(1414);
    ASSERT_EQ(binds.count(), 2);
    EXPECT_EQ(binds.arg(0, 0).toString(), main->guid());
    EXPECT_EQ(binds.arg(0, 1).toInt(), -1) << "the ticked key unbinds";
    EXPECT_EQ(binds.arg(1, 1).toInt(), 0);

    view->setTreeWidgetType(ZMediaListContainer::PrePlanList);
    show(plans);
    manager->setCurrentGroup(plans);
    select({plan});
    ZMediaListItemWidget *planRow = row(plan);
    for (int id : {1400, 1401, 1402, 1436})
        EXPECT_TRUE(shownIn(planRow->menuRows(false), id)) << id;
    EXPECT_FALSE(shownIn(planRow->menuRows(false), 1414));
    EXPECT_FALSE(shownIn(planRow->menuRows(false), 4129)) << "never in a list row";
    // The strip of the "操作" column
    auto *preplanRow = dynamic_cast<ZPrePlanMediaListItemWidget *>(planRow);
    ASSERT_TRUE(preplanRow && preplanRow->thirdColumn());
    EXPECT_EQ(view->getMediaTreeWidget()->itemWidget(item(plan), 2), preplanRow->thirdColumn());
    EXPECT_EQ(preplanRow->thirdColumn()->buttons()->size(), QSize(51, 30));
}

// A row that counts its state refreshes.
class CountingRow : public ZMediaListItemWidget
{
public:
    using ZMediaListItemWidget::ZMediaListItemWidget;
    void onMediaStateChanged() override
    {
        ++refreshes;
        ZMediaListItemWidget::onMediaStateChanged();
    }
    int refreshes = 0;
};

TEST_F(MediaList, BindingTwiceConnectsOnceAndInformationUpdatesArriveByPayload)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *other = addClip(media, "w.mp4", "silent", 1);
    CountingRow row(QStringList(), view.get());
    row.setMediaNode(video);
    row.setMediaNode(video);
    row.refreshes = 0;
    video->setInitState(3);
    EXPECT_EQ(row.refreshes, 1);

    // Its one sender posts it without a sender: the payload names the item
    zmsg::post<ZMsg::InfoUpdated>(nullptr, video, false);
    EXPECT_EQ(row.refreshes, 2);
    zmsg::post<ZMsg::InfoUpdated>(nullptr, other, false);
    EXPECT_EQ(row.refreshes, 2);
}

// Rows follow the library's own news of a rename: an item's (1605) and a group's (1611), each
// matched by the node it carries
TEST_F(MediaList, RowsFollowTheRenamesOfTheirItemAndTheirGroup)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *other = addClip(media, "w.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, QStringLiteral("文件夹"), media->groupType());
    ASSERT_NE(folder, nullptr);
    ZMediaListItemWidget videoRow(QStringList(), view.get());
    videoRow.setMediaNode(video);
    ZMediaListItemWidget folderRow(QStringList(), view.get());
    folderRow.setMediaNode(folder);

    video->rename(QStringLiteral("开场片"), true);
    EXPECT_EQ(videoRow.text(0), QStringLiteral("开场片"));
    EXPECT_EQ(videoRow.QTreeWidgetItem::toolTip(0), QStringLiteral("开场片"));
    other->rename(QStringLiteral("别的"), true);
    EXPECT_EQ(videoRow.text(0), QStringLiteral("开场片")) << "another item's rename";

    folder->setName(QStringLiteral("素材"));
    EXPECT_EQ(folderRow.text(0), QStringLiteral("素材"));
    EXPECT_EQ(videoRow.text(0), QStringLiteral("开场片"));
}

// A double click on a row asks for its item on the program edit view before the click returns: 1281
// with the item itself
TEST_F(MediaList, ADoubleClickOnARowSendsItsItemAtOnce)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    show(media);
    QTreeWidget *tree = view->getMediaTreeWidget();
    QTreeWidgetItem *entry = item(video);
    ASSERT_NE(entry, nullptr);
    zvtest::MessageLog<ZMsg::MediaDoubleClicked> asked;
    // What the tree reports of a double click on the row
    emit tree->itemDoubleClicked(entry, 0);
    ASSERT_EQ(asked.count<ZMsg::MediaDoubleClicked>(), 1);
    EXPECT_EQ(asked.of<ZMsg::MediaDoubleClicked>().first(), video);
}

TEST(PrePlanRow, UsingStateIconsStartAtTheirOffset)
{
    QPixmap thumb(10, 10);
    thumb.fill(Qt::blue);
    struct Case
    {
        int bits;
        int firstX;
    };
    // (38 - 16n) / (n + 1): 11, 2, -2, -5
    for (const Case &c : QList<Case>{{1, 11}, {3, 2}, {7, -2}, {15, -5}}) {
        const QImage image = ZPrePlanMediaListItemWidget::usingStateImage(c.bits, thumb);
        EXPECT_EQ(image.size(), QSize(103, 32));
        int first = -1;
        for (int x = 0; x < 46 && first < 0; ++x) {
            if (qAlpha(image.pixel(x, 12)) != 0)
                first = x;
        }
        EXPECT_EQ(first, qMax(0, c.firstX)) << c.bits;
    }
    const QImage none = ZPrePlanMediaListItemWidget::usingStateImage(0, thumb);
    EXPECT_EQ(qAlpha(none.pixel(5, 12)), 0);
    EXPECT_EQ(none.pixelColor(60, 12), QColor(Qt::blue));
}

} // namespace
