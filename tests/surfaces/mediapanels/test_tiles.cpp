#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "actions/commands/cmdkvshortcutbind.h"
#include "panelfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/toolkit/widgets/zplayprogressbar.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/zentrancemeidaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zuitables.h"
#include "model/media/zmediakindinfo.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/toolkit/widgets/ztextticker.h"

using namespace paneltest;

namespace {

class Tiles : public mediatest::LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        grid = std::make_unique<ZMediaPlayContainer>();
        grid->setTileSize(185, 150);
        grid->resize(800, 600);
    }
    void TearDown() override
    {
        grid.reset();
        LibraryTest::TearDown();
    }
    ZMediaPlayerWidget *tileFor(ZMediaNode *node)
    {
        grid->setGroup(qobject_cast<ZMediaGroup *>(node->parentNode()), {});
        return grid->tileOf(node);
    }
    bool shown(ZMediaPlayerWidget *tile, const char *name)
    {
        return tile->part(QString::fromLatin1(name))->isVisibleTo(tile);
    }

    std::unique_ptr<ZMediaPlayContainer> grid;
};

TEST(TileParts, MaskByMediaType)
{
    struct Case {
        int type;
        int createType;
        int mask;
    };
    const Case cases[] = {
        {0x1, 0, 0x7f},         {0x2, 0, 0x7f},          {0x100, 0, 0x47f},      {0x8, 0, 0x70},
        {0x20, 0, 0x70},        {0x80, 0, 0x70},         {0x200, 0, 0x70},       {0x400, 0, 0x70},
        {0x800000, 0, 0x70},    {0x4000000, 0, 0x70},    {0x40000000, 0, 0x70},  {0x4, 0, 0x50},
        {0x1000, 0, 0x50},      {0x10000000, 0, 0x50},   {0x40, 0, 0x350},       {0x2000, 0, 0x350},
        {0x4000, 0, 0x350},     {0x8000, 0, 0x350},      {0x10, 0, 0xd0},        {0x800, 0, 0xd0},
        {0x40000, 0, 0xd0},     {0x400000, 0, 0xd0},     {0x80000, 0, 0xd0},     {0x100000, 0, 0xd0},
        {0x200000, 0, 0xd0},    {0x1000000, 0, 0xd0},    {0x8000000, 0, 0xd0},   {0x20000000, 0, 0xd0},
        {0x10000, 0, 0x10},     {0x2000000, 0, 0x10},    {0x20000, 0, 0x10},     {0x20000, 2, 0x1010},
        {0x20000, 1, 0x1010},   {0x20000, 3, 0x1010},    {0x20000, 4, 0x10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZMediaPlayerWidget::partsOfType(c.type, c.createType), c.mask) << std::hex << c.type;
    // A pre-plan storing a sub-program (data type 2) gets the push button
    EXPECT_EQ(ZMediaPlayerWidget::partsOfType(0x20000, 0, 2), 0x410);
    EXPECT_EQ(ZMediaPlayerWidget::partsOfType(0x20000, 2, 2), 0x1410);
    EXPECT_EQ(ZMediaPlayerWidget::partsOfType(0x20000, 0, 1), 0x10);
}

TEST(PlayArea, ThumbnailPlacement)
{
    struct Case {
        QSize area;
        QSize thumbnail;
        QRect drawn;
    };
    const Case cases[] = {
        {{50, 80}, {60, 60}, {2, 17, 45, 45}},    // an icon in an area narrower than 60
        {{100, 50}, {60, 60}, {27, 2, 45, 45}},   // lower than 60
        {{100, 80}, {40, 30}, {30, 25, 40, 30}},  // smaller: unscaled, centred
        {{100, 80}, {320, 240}, {0, 0, 100, 80}}, // larger: stretched
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZMediaPlayArea::thumbnailRect(c.area, c.thumbnail), c.drawn) << c.area.width() << "x" << c.area.height();
}

TEST_F(Tiles, VideoTileShowsItsPartsAndThePrePlanPanelHidesStopAndProgress)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("a.mp4"), QStringLiteral("video"));
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->visibleParts(), 0x7f);
    for (const char *name : {"btnStop", "progressbar", "label_filename_2", "label_type", "label_duration", "btnDelete"})
        EXPECT_TRUE(shown(tile, name)) << name;
    for (const char *name : {"btnPlay", "btnVolume", "btnEdit", "btnPrevPage", "label_KV"})
        EXPECT_FALSE(shown(tile, name)) << name;

    grid->setPrePlanPanelMode(true);
    grid->clearItems();
    grid->relayout();
    ZMediaPlayerWidget *panelTile = grid->tileOf(clip);
    ASSERT_TRUE(panelTile);
    EXPECT_FALSE(shown(panelTile, "btnStop"));
    EXPECT_FALSE(shown(panelTile, "progressbar"));
    EXPECT_EQ(panelTile->strip()->height(), 30);
}

TEST_F(Tiles, PrePlanBadgeFollowsDigitsAndCacheState)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("甲"));
    ZPrePlanMediaItem *preplan = addPrePlan(group, QStringLiteral("p"));
    ZMediaPlayerWidget *tile = tileFor(preplan);
    ASSERT_TRUE(tile);
    struct Case {
        int number;
        const char *picture;
        int minWidth;
    };
    const Case normal[] = {{9, "bg_norone.png", 23}, {10, "bg_nortwo.png", 31}, {100, "bg_northree.png", 40}};
    for (const Case &c : normal) {
        tile->setIndexNumber(c.number);
        EXPECT_TRUE(tile->indexBadgePicture().endsWith(QLatin1String(c.picture))) << c.number;
        EXPECT_EQ(tile->typeLabel()->text(), QString::number(c.number));
        EXPECT_EQ(tile->typeLabel()->minimumWidth(), c.minWidth);
    }
    preplan->setUsed(true);
    tile->setIndexNumber(5);
    EXPECT_TRUE(tile->indexBadgePicture().endsWith(QLatin1String("bg_overone.png")));
    preplan->setCacheState(3);
    tile->setIndexNumber(42);
    EXPECT_TRUE(tile->indexBadgePicture().endsWith(QLatin1String("bg_loadtwo.png")));
    EXPECT_TRUE(tile->typeLabel()->styleSheet().contains(QLatin1String("rgba(6,82,62,255)")));
}

// Binding a main-KV key or a shortcut through its command reaches the tiles that show the pre-plans
TEST_F(Tiles, KeyBadgeAndShortcutFollowTheirCommands)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("乙"));
    ZPrePlanMediaItem *first = addPrePlan(group, QStringLiteral("a"));
    ZPrePlanMediaItem *second = addPrePlan(group, QStringLiteral("b"));
    ZMediaPlayerWidget *tileA = tileFor(first);
    ZMediaPlayerWidget *tileB = grid->tileOf(second);
    ASSERT_TRUE(tileA && tileB);
    auto kvPicture = [](ZMediaPlayerWidget *tile) { return tile->kvLabel()->property("kvPicture").toString(); };
    EXPECT_TRUE(kvPicture(tileA).isEmpty());

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::KVShortCutBind(first, 0)));
    EXPECT_TRUE(kvPicture(tileA).endsWith(QLatin1String("icon_redzhukv.png"))) << kvPicture(tileA).toStdString();
    // The red key moves to the other pre-plan: the first tile loses its badge
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::KVShortCutBind(second, 0)));
    EXPECT_TRUE(kvPicture(tileA).isEmpty());
    EXPECT_TRUE(kvPicture(tileB).endsWith(QLatin1String("icon_redzhukv.png")));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::KVShortCutBind(second, -1)));
    EXPECT_TRUE(kvPicture(tileB).isEmpty());

    first->setShortcut(QStringLiteral("F9"));
    EXPECT_EQ(tileA->shortCutText(), QStringLiteral("F9"));
    first->setShortcut(QString());
    EXPECT_TRUE(tileA->shortCutText().isEmpty());
}

TEST_F(Tiles, RenameToSpacesAsksAgainAndTheSameNameStillRuns)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("b.mp4"));
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    grid->show();
    CommandPacks renames(ZPanelCommands::RenameId);

    tile->startRename();
    EXPECT_TRUE(tile->isRenaming());
    tile->nameEditor()->setText(QStringLiteral("   "));
    QStringList seen;
    answerNextBox(&seen, 0x400);
    tile->onNameEditFinished();
    EXPECT_TRUE(seen.join(QLatin1Char('|')).contains(QStringLiteral("预案名称为空")));
    EXPECT_FALSE(tile->nameEditor()->isHidden());
    EXPECT_EQ(renames.count(), 0);

    tile->nameEditor()->setText(clip->name());
    tile->onNameEditFinished();
    EXPECT_TRUE(tile->nameEditor()->isHidden());
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames.arg(0, 1).toString(), clip->name());
    EXPECT_TRUE(tile->isRenaming());
    EXPECT_TRUE(waitFor([tile] { return !tile->isRenaming(); }, 3000));
}

// F2 on a tile, a name typed and Enter: the item takes the name and the tile shows it
TEST_F(Tiles, ANameTypedAfterF2IsKept)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("clip.mp4"));
    // The small tiles of the library's first size
    grid->setTileSize(109, 88);
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    grid->show();
    ASSERT_TRUE(tile->menuExec(1405));
    QLineEdit *editor = tile->nameEditor();
    ASSERT_TRUE(waitFor([editor] { return editor->isVisible(); }, 3000));
    EXPECT_EQ(tile->focusWidget(), editor);
    EXPECT_GE(editor->width(), tile->width() * 2 / 3) << "the name field is too narrow to read";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("opening"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(waitFor([clip] { return clip->name() == QLatin1String("opening"); }, 3000)) << clip->name().toStdString();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(waitFor([tile] { return !tile->isRenaming(); }, 3000));
    EXPECT_EQ(tile->nameTicker()->toolTip(), QStringLiteral("opening"));
    EXPECT_TRUE(tile->part(QStringLiteral("label_duration"))->isVisibleTo(tile));
}

// On each of the library's tile sizes the name has room to be read beside the time and buttons,
// and no part of the tile's foot stands over another (the delete button stood over the time); in
// the mode the library and pre-plan panels give their pages as well as in a plain grid
TEST_F(Tiles, EveryTileSizeShowsTheNameAndTheTimeClearOfTheButtons)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("clip.mp4"), QStringLiteral("video"));
    grid->show();
    bool inPanelMode = false;
    for (const bool panelMode : {false, true})
    for (const QSize &size : {QSize(109, 88), QSize(138, 112), QSize(185, 150), QSize(300, 240)}) {
        SCOPED_TRACE(panelMode ? "in the panels' mode" : "in a plain grid");
        if (panelMode != inPanelMode) {
            inPanelMode = panelMode;
            grid->setPrePlanPanelMode(panelMode);
            grid->clearItems();
            grid->relayout();
        }
        grid->setTileSize(size.width(), size.height());
        ZMediaPlayerWidget *tile = tileFor(clip);
        ASSERT_TRUE(tile) << size.width();
        ASSERT_TRUE(waitFor([tile, size] { return tile->isVisible() && tile->size() == size; }, 3000)) << size.width();
        QApplication::processEvents();
        // Every shown part of the foot
        const auto footParts = [tile] {
            QList<QWidget *> shown;
            for (QWidget *row : tile->strip()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                for (QWidget *part : row->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                    if (part->isVisibleTo(tile) && part->width() > 0)
                        shown << part;
            return shown;
        };
        // The foot is laid out by a layout request of its own after the tile took its size (late
        // on a busy machine): it is judged once every shown part has come inside the tile
        waitFor([&] {
            for (QWidget *part : footParts())
                if (!tile->rect().contains(QRect(part->mapTo(tile, QPoint()), part->size())))
                    return false;
            return true;
        }, 3000);
        EXPECT_EQ(tile->isCompact(), size.width() < ZMediaPlayerWidget::CompactBelowWidth);
        const QList<QWidget *> parts = footParts();
        QStringList seen;
        for (QWidget *part : parts)
            seen << QStringLiteral("%1 %2 at %3").arg(part->objectName()).arg(part->width()).arg(part->x());
        const std::string foot = seen.join(QStringLiteral(", ")).toStdString();
        ZTextTicker *name = tile->nameTicker();
        ASSERT_TRUE(name->isVisibleTo(tile));
        EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(QStringLiteral("clip.mp4")))
            << size.width() << ": " << foot;
        QWidget *time = tile->part(QStringLiteral("label_duration"));
        ASSERT_TRUE(time->isVisibleTo(tile)) << size.width();
        EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00"))) << size.width() << ": " << foot;
        // inside the tile, none over another
        for (int i = 0; i < parts.size(); ++i) {
            const QRect a(parts.at(i)->mapTo(tile, QPoint()), parts.at(i)->size());
            EXPECT_TRUE(tile->rect().contains(a)) << size.width() << " " << qPrintable(parts.at(i)->objectName());
            for (int j = i + 1; j < parts.size(); ++j) {
                const QRect b(parts.at(j)->mapTo(tile, QPoint()), parts.at(j)->size());
                EXPECT_FALSE(a.intersects(b)) << size.width() << " " << qPrintable(parts.at(i)->objectName()) << " over "
                                              << qPrintable(parts.at(j)->objectName());
            }
        }
    }
}

TEST_F(Tiles, DeletingAnInitialisingItemDoesNothing)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("c.mp4"));
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    clip->setInitState(2);
    ASSERT_EQ(clip->initState(), 2);
    CommandPacks removes(ZPanelCommands::RemoveId);
    tile->onBtnClicked_Delete();
    EXPECT_EQ(removes.count(), 0);
    EXPECT_TRUE(manager->findItem(clip->guid()));
}

// Previews on the engine's stand-alone player, drawn into the play area's window.
// A resized tile re-places the first rectangle its item owns on the fitted, centred picture
TEST_F(Tiles, ResizingATileRePlacesTheItemsRectangleOnTheFittedPicture)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("wide.mp4"), QStringLiteral("video"));
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    st_RenderRectInfo info;
    info.owner = clip;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    ASSERT_TRUE(rect);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->setTileSize(225, 150);
    QApplication::sendPostedEvents();
    ASSERT_EQ(tile->width(), 225);
    const QWidget *area = tile->playArea();
    const PointRect &placed = rect->baseDstRect();
    // The fitted picture keeps its corners' symmetry about the area's centre and lies inside it
    EXPECT_DOUBLE_EQ(placed.pt[0].x + placed.pt[1].x, area->width());
    EXPECT_DOUBLE_EQ(placed.pt[0].y + placed.pt[2].y, area->height());
    EXPECT_EQ(placed.pt[3].x, placed.pt[1].x);
    EXPECT_EQ(placed.pt[3].y, placed.pt[2].y);
    EXPECT_GT(placed.intWidth(), 0);
    EXPECT_GT(placed.intHeight(), 0);
    EXPECT_LE(placed.intWidth(), area->width());
    EXPECT_LE(placed.intHeight(), area->height());
    ZRenderRectManager::instance()->removeRenderRect(rect);
}

TEST_F(Tiles, FirstSeekOpensMutedPreviewAndClosesTheOthers)
{
    ZMediaItemBase *first = addClip(media, QStringLiteral("p1.mp4"), QStringLiteral("video"));
    ZMediaItemBase *second = addClip(media, QStringLiteral("p2.mp4"), QStringLiteral("video"));
    grid->setGroup(media, {});
    grid->show();
    ZMediaPlayerWidget *a = grid->tileOf(first);
    ZMediaPlayerWidget *b = grid->tileOf(second);
    ASSERT_TRUE(a && b);
    grid->raise();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy played(a, &ZMediaPlayerWidget::playSignal);

    a->onProgressSeeked(500);
    ASSERT_TRUE(a->isPreviewOpen());
    EXPECT_TRUE(a->isMuted());
    EXPECT_EQ(played.count(), 1);
    EXPECT_FALSE(a->playArea()->updatesEnabled());
    // The player's picture reaches the window: a bright, not black, frame
    const bool picture = waitFor(
        [a] {
            QApplication::processEvents();
            const QImage shot =
                QGuiApplication::primaryScreen()->grabWindow(a->playArea()->winId()).toImage();
            int bright = 0;
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4)
                    bright += qGray(shot.pixel(x, y)) > 40;
            return bright > 20;
        },
        15000);
    EXPECT_TRUE(picture);
    const qint64 polled = a->previewPosition();
    EXPECT_EQ(first->lastPreviewPosition(), polled) << "the item keeps where its preview stood";

    b->onProgressSeeked(200);
    EXPECT_TRUE(b->isPreviewOpen());
    EXPECT_FALSE(a->isPreviewOpen());
    EXPECT_TRUE(a->playArea()->updatesEnabled());

    b->onBtnClicked_Stop();
    EXPECT_FALSE(b->isPreviewOpen());
    EXPECT_EQ(b->progressBar()->positionValue(), 0);
    EXPECT_EQ(b->previewPosition(), 0);
    EXPECT_EQ(first->lastPreviewPosition(), polled) << "another tile's preview leaves it";
}

TEST_F(Tiles, FailedOpenLeavesThePreviewClosedAndTriesAgain)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("gone.mp4"), QStringLiteral("video"));
    ZMediaPlayerWidget *tile = tileFor(clip);
    ASSERT_TRUE(tile);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    ASSERT_TRUE(QFile::remove(clip->path()));
    QSignalSpy played(tile, &ZMediaPlayerWidget::playSignal);
    tile->onProgressSeeked(100);
    EXPECT_FALSE(tile->isPreviewOpen());
    EXPECT_TRUE(tile->playArea()->updatesEnabled());
    IBasePlayer *const player = tile->previewPlayer();
    EXPECT_NE(player, nullptr) << "the player is kept for the next try";
    tile->onProgressSeeked(100);
    EXPECT_FALSE(tile->isPreviewOpen());
    EXPECT_EQ(tile->previewPlayer(), player);
    EXPECT_EQ(played.count(), 0);
    EXPECT_EQ(tile->previewPosition(), 0);
}

TEST_F(Tiles, AToolsLargePictureFitsTheTypeLabelWhole)
{
    // The analogue clock's tile picture (far larger than the label) as the entrance's icon path
    st_EntryMeidaInfo made;
    made.name = QStringLiteral("模拟时钟");
    made.type = 0x200000;
    made.iconPath = ZMediaKinds::typeIcon(0x200000);
    const QPixmap large(made.iconPath);
    ASSERT_GT(large.width(), 20);
    ZMediaItemBase *entrance = ZEntranceMeidaItem::create(
        FriendAccess<ZMediaManager>(), made, media, ZSafeObjectRegistry::createGuid(),
        [](const QString &, ZMediaGroup *) -> ZMediaItemBase * { return nullptr; });
    ASSERT_NE(entrance, nullptr);
    ZMediaPlayerWidget *tile = tileFor(entrance);
    ASSERT_TRUE(tile);
    auto *type = qobject_cast<QLabel *>(tile->part(QStringLiteral("label_type")));
    ASSERT_TRUE(type);
    const QPixmap shown = type->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    // The whole picture, scaled into the 20 x 20 label: not its top-left corner
    EXPECT_LE(shown.width(), 20);
    EXPECT_LE(shown.height(), 20);
    EXPECT_EQ(shown.size(), large.size().scaled(16, 16, Qt::KeepAspectRatio));
}

// The stage badge of a pre-plan on the output speaks the user's language: the per-user
// "Language" (a text, "zh_cn" when missing) chooses its picture, whatever the program's own
// setting. A process of its own: the pictures are chosen once.
class PlayAreaLanguage : public Tiles
{
};

TEST_F(PlayAreaLanguage, TheOutputBadgeTakesTheUsersLanguage)
{
    ZFileIniManager::setValue(QLatin1String(ZUserKey::Language), QStringLiteral("en"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QStringLiteral("zh_cn"));
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("丙"));
    ZPrePlanMediaItem *preplan = addPrePlan(group, QStringLiteral("live"));
    // The pre-plan the output shows
    manager->setCurrentRealPrePlan(preplan);
    ZMediaPlayerWidget *tile = tileFor(preplan);
    ASSERT_TRUE(tile);
    // Drawn: the badge is chosen then (the two pictures look alike; their names tell them apart)
    ASSERT_FALSE(tile->playArea()->grab().isNull());
    EXPECT_TRUE(ZMediaPlayArea::outputBadgePicture().endsWith(QLatin1String("/iconPrePlanOutputen.png")))
        << ZMediaPlayArea::outputBadgePicture().toStdString();
    manager->setCurrentRealPrePlan(nullptr);
    ZFileIniManager::setValue(QLatin1String(ZUserKey::Language), QVariant());
}

} // namespace
