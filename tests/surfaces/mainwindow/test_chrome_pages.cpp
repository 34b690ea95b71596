#include <gtest/gtest.h>

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QLabel>
#include <QApplication>
#include <QTimer>

#include "chromefixtures.h"
#include "zvmessagelog.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/ztemplatemanager.h"
#include "surfaces/mainwindow/chrome/projectpage.h"
#include "surfaces/views/zfilethumbitemwidget.h"
#include "base/toolkit/widgets/zhibernate.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/views/ztemplateitemwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"
#include "base/core/zlogmsgmanage.h"

namespace chrometest {

using Log = RecordingKeepAwake::Log;

std::unique_ptr<ZHibernate> keepAwake(const std::shared_ptr<Log> &log)
{
    return std::make_unique<ZHibernate>(std::make_unique<RecordingKeepAwake>(log));
}

TEST(KeepAwakeTest, OneRequestPerStartFromItsThreadReleasedAtStop)
{
    auto log = std::make_shared<Log>();
    auto hibernate = keepAwake(log);
    EXPECT_FALSE(hibernate->isRunning());
    hibernate->start();
    hibernate->start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !log->requests().isEmpty(); }, 5000));
    EXPECT_TRUE(hibernate->isRunning());
    hibernate->stop();
    EXPECT_FALSE(hibernate->isRunning());
    EXPECT_TRUE(hibernate->thread().isFinished());
    EXPECT_EQ(log->requests(), (QList<bool>{true}));
    EXPECT_EQ(log->releases(), 1);
    ASSERT_EQ(log->threads().size(), 1);
    EXPECT_NE(log->threads().first(), QThread::currentThreadId());
    // A second stop changes nothing
    hibernate->stop();
    EXPECT_EQ(log->releases(), 1);
}

TEST(KeepAwakeTest, RefusedDisplaysFallBackToTheSystemAlone)
{
    auto log = std::make_shared<Log>();
    log->refuseDisplays = true;
    auto hibernate = keepAwake(log);
    hibernate->start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return log->requests().size() == 2; }, 5000));
    hibernate.reset();
    EXPECT_EQ(log->requests(), (QList<bool>{true, false}));
    EXPECT_EQ(log->releases(), 1);
}

TEST(KeepAwakeTest, DestructionEndsTheThreadAndTheFactoryReplacesTheBackend)
{
    auto log = std::make_shared<Log>();
    ZHibernate::setBackendFactory([log] { return std::make_unique<RecordingKeepAwake>(log); });
    {
        ZHibernate hibernate;
        hibernate.start();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !log->requests().isEmpty(); }, 5000));
    }
    ZHibernate::setBackendFactory(nullptr);
    EXPECT_EQ(log->requests(), (QList<bool>{true}));
    EXPECT_EQ(log->releases(), 1);
}

class TemplateCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeTemplate(QStringLiteral("单屏"), {QRectF(0, 0, 1920, 1080)});
        QList<QRectF> eight;
        for (int i = 0; i < 8; ++i)
            eight << QRectF(i * 100, 0, 100, 100);
        writeTemplate(QStringLiteral("八屏"), eight);
        writeTemplate(QStringLiteral("无宽"), {QRectF(10, 10, 0, 50)});
        ZTemplateManager::instance()->loadTemplates();
    }
    // The thumbnail drawn into a transparent w x h picture.
    QImage thumbnail(const ZTemplateItemWidget &card, int w, int h) const
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        card.paintThumbnail(painter, QSize(w, h));
        return image;
    }
};

TEST_F(TemplateCardTest, ScreensAreReadFromTheTemplateAndBuiltInsKeepTheirDeleteButtonHidden)
{
    ZTemplateItemWidget card;
    card.setTemplate(QStringLiteral("八屏"));
    EXPECT_EQ(card.templateName(), QStringLiteral("八屏"));
    EXPECT_EQ(card.screenRects().size(), 8);
    EXPECT_EQ(pointRectToRectF(card.screenRects().at(3)), QRectF(300, 0, 100, 100));
    EXPECT_FALSE(card.ui().btn_delete->isHidden());
    EXPECT_EQ(card.toolTip(), QStringLiteral("八屏"));
    card.setTemplate(ZTemplateManager::blankName());
    EXPECT_TRUE(card.ui().btn_delete->isHidden());
    EXPECT_TRUE(card.screenRects().isEmpty());
    // An unknown name changes nothing
    card.setTemplate(QStringLiteral("不存在"));
    EXPECT_EQ(card.templateName(), ZTemplateManager::blankName());
}

TEST_F(TemplateCardTest, ThumbnailsAreFittedCentredAndColouredFromThePalette)
{
    const QList<QColor> &palette = ZTemplateItemWidget::thumbnailPalette();
    ASSERT_EQ(palette.size(), 7);
    ZTemplateItemWidget card;
    card.setTemplate(QStringLiteral("单屏"));
    // 1920 x 1080 in 150 x 120: scale 150/1920, 84 pixels high, centred vertically
    QImage one = thumbnail(card, 150, 120);
    EXPECT_EQ(one.pixelColor(75, 60), QColor("#00ffd3"));
    EXPECT_EQ(one.pixelColor(2, 20), QColor("#00ffd3"));
    EXPECT_EQ(one.pixelColor(75, 15).alpha(), 0);
    EXPECT_EQ(one.pixelColor(75, 104).alpha(), 0);

    card.setTemplate(QStringLiteral("八屏"));
    // 800 x 100 in 800 x 100: one screen per 100 pixels
    const QImage eight = thumbnail(card, 800, 100);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(eight.pixelColor(i * 100 + 50, 50), palette.at(i % 7)) << i;

    card.setTemplate(ZTemplateManager::threeScreensName());
    ASSERT_EQ(card.screenRects().size(), 3);
    const QRectF bounds = pointRectToRectF(pointRectBoundingRect(card.screenRects()));
    // An area of the layout's own shape at a tenth
    const QImage three = thumbnail(card, int(bounds.width() / 10), int(bounds.height() / 10));
    for (int i = 0; i < 3; ++i) {
        const QRectF screen = pointRectToRectF(card.screenRects().at(i));
        const int x = int((screen.center().x() - bounds.left()) / 10);
        EXPECT_EQ(three.pixelColor(x, three.height() / 2), palette.at(i % 2)) << i;
    }
}

TEST_F(TemplateCardTest, TheBlankProjectIsTextAndScreensWithoutWidthDrawNothing)
{
    ZTemplateItemWidget card;
    card.setTemplate(QStringLiteral("无宽"));
    const QImage none = thumbnail(card, 150, 120);
    bool drawn = false;
    for (int y = 0; y < none.height() && !drawn; ++y)
        for (int x = 0; x < none.width() && !drawn; ++x)
            drawn = none.pixelColor(x, y).alpha() != 0;
    EXPECT_FALSE(drawn);

    card.setTemplate(ZTemplateManager::blankName());
    const QImage blank = thumbnail(card, 150, 120);
    int inked = 0;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            inked += blank.pixelColor(x, y).alpha() != 0;
    EXPECT_GT(inked, 20);
}

TEST_F(TemplateCardTest, ReleasesOnPictureOrNameBarPostOnceAndDeleteAsksFirst)
{
    zvtest::MessageLog<ZMsg::NewProjectFromTemplate> probe;
    ZTemplateItemWidget card;
    card.setTemplate(QStringLiteral("单屏"));
    card.setFixedSize(220, 168);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QTest::mouseRelease(card.ui().label_thumb, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(probe.count<ZMsg::NewProjectFromTemplate>(), 1);
    EXPECT_EQ(probe.of<ZMsg::NewProjectFromTemplate>().first(), QStringLiteral("单屏"));
    QTest::mouseRelease(card.ui().frame, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.count<ZMsg::NewProjectFromTemplate>(), 2);

    // The delete button is neither: it asks, and No keeps the template
    QString asked;
    answerNextDialog(ZFrameDialog::No, &asked);
    QTest::mouseClick(card.ui().btn_delete, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.count<ZMsg::NewProjectFromTemplate>(), 2);
    EXPECT_TRUE(asked.contains(QStringLiteral("是否删除模板?")));
    EXPECT_TRUE(ZTemplateManager::instance()->contains(QStringLiteral("单屏")));
    answerNextDialog(ZFrameDialog::Yes);
    QTest::mouseClick(card.ui().btn_delete, Qt::LeftButton);
    EXPECT_FALSE(ZTemplateManager::instance()->contains(QStringLiteral("单屏")));
    EXPECT_FALSE(QFileInfo::exists(ZTemplateManager::templateFolderPath() + QStringLiteral("单屏.temp")));
}

TEST_F(TemplateCardTest, ALongNameIsElidedInTheMiddleOnceLaidOut)
{
    const QString name = QStringLiteral("一个很长很长很长很长很长很长很长很长的模板名称");
    writeTemplate(name, {QRectF(0, 0, 100, 100)});
    ZTemplateManager::instance()->loadTemplates();
    ZTemplateItemWidget card;
    card.setTemplate(name);
    EXPECT_EQ(card.ui().label_name->text(), name);
    card.setFixedSize(220, 168);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QString shown = card.ui().label_name->text();
    EXPECT_NE(shown, name);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(name.left(1)));
    EXPECT_TRUE(shown.endsWith(name.right(1)));
}

class RecentCardTest : public ::testing::Test
{
protected:
    // The recent list made to hold one project whose cover is a picture of one colour.
    static bool onlyRecentWithCover(const QString &folder, const QSize &size, const QColor &colour, ProjectRecord *record)
    {
        clearRecentProjects();
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        addRecentProject(zvtest::privateRoot() + QLatin1Char('/') + folder, folder, QStringLiteral("2026-01-02 10:11:12"),
                         picture);
        QVector<ProjectRecord> records;
        ZProjectRecorder::instance()->projects(records);
        if (records.size() != 1)
            return false;
        *record = records.first();
        return true;
    }

    ProjectRecord record{QStringLiteral("演出一个非常非常非常非常非常长的名字.Vox"), QStringLiteral("/nowhere/gone.Vox"),
                         QString(), QStringLiteral("2026-01-02 10:11:12")};
};

TEST_F(RecentCardTest, TimeNameAndTooltipComeFromTheRecord)
{
    ZFileThumbItemWidget card(record, 3);
    EXPECT_EQ(card.ui().label_time->text(), QStringLiteral("2026-01-02   10:11:12"));
    EXPECT_EQ(card.toolTip(), record.name);
    EXPECT_EQ(card.index(), 3);
    EXPECT_TRUE(card.cover().isNull());
    card.setFixedSize(220, 180);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QString shown = card.ui().label_name->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("演出")));
}

TEST_F(RecentCardTest, OnlyALeftReleaseInsideOpensAndTheMenuAsksToDelete)
{
    ZFileThumbItemWidget card(record, 2);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QStringList opened;
    QObject::connect(&card, &ZFileThumbItemWidget::openProject, [&opened](const ProjectRecord &r) { opened << r.path; });
    QSignalSpy deleted(&card, &ZFileThumbItemWidget::deleteWidget);
    QTest::mouseRelease(&card, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(&card, Qt::LeftButton, Qt::NoModifier, QPoint(500, 20));
    EXPECT_EQ(opened.count(), 0);
    QTest::mouseRelease(&card, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(opened, QStringList{record.path});

    const QList<QAction *> actions = card.contextMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("删除记录"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("删除工程"));
    actions.at(0)->trigger();
    actions.at(1)->trigger();
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted.at(0), (QList<QVariant>{2, false}));
    EXPECT_EQ(deleted.at(1), (QList<QVariant>{2, true}));
}

// A long recent list adds no top-level widgets: a card makes its menu when it is shown and lets
// it go once it hides, also after one of its actions ran.
TEST_F(RecentCardTest, CardsHoldNoTopLevelMenuOnceItHides)
{
    QWidget row;
    row.resize(300, 300);
    const int before = QApplication::topLevelWidgets().size();
    QList<ZFileThumbItemWidget *> cards;
    for (int i = 0; i < 40; ++i)
        cards << new ZFileThumbItemWidget(record, i, &row);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QSignalSpy deleted(cards.at(5), &ZFileThumbItemWidget::deleteWidget);
    for (const bool choose : {false, true, false, true}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), cards.at(5)->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(cards.at(5), &event);
        QPointer<QMenu> menu = cards.at(5)->findChild<QMenu *>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(zvtest::waitUntil([&] { return menu->isVisible(); }, 10000));
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before + 1);
        if (choose) {
            // The first entry, "删除记录", by the keys
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        // Let go by a deferred delete, which no plain turn of the events here delivers
        ASSERT_TRUE(zvtest::waitUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return menu.isNull();
            },
            10000));
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    }
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted.at(1), (QList<QVariant>{5, false}));
}

TEST_F(RecentCardTest, TheCoverIsScaledToThePictureWithRoundedCorners)
{
    ProjectRecord covered;
    ASSERT_TRUE(onlyRecentWithCover(QStringLiteral("covers"), QSize(400, 260), QColor(200, 40, 40), &covered));
    ZFileThumbItemWidget card(covered, 0);
    EXPECT_FALSE(card.cover().isNull());
    card.setFixedSize(220, 180);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.hide();
    card.show();
    const QPixmap shown = card.ui().label_image->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), card.ui().label_image->size());
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(200, 40, 40));
    clearRecentProjects();
}

// A long recent list holds per card only the picture it shows, not the cover it was made from
// (nothing before it is shown); shown at another size the card makes it from the cover again.
TEST_F(RecentCardTest, AShownCardHoldsOnlyItsPicture)
{
    ProjectRecord covered;
    ASSERT_TRUE(onlyRecentWithCover(QStringLiteral("bigcover"), QSize(1600, 900), QColor(30, 160, 90), &covered));
    ZFileThumbItemWidget card(covered, 0);
    // The recent list's cards stay hidden while a project is open: one not shown holds nothing
    EXPECT_EQ(card.heldPictureBytes(), 0);
    card.setFixedSize(220, 180);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QLabel *label = card.ui().label_image;
    const qint64 shownBytes = qint64(label->width()) * label->height() * 4;
    ASSERT_GT(shownBytes, 0);
    EXPECT_LE(card.heldPictureBytes(), shownBytes);
    EXPECT_EQ(card.cover().size(), QSize(1600, 900)) << "the cover is still there to be read";
    // Shown again at another size: the picture fits the new size and shows the cover
    card.hide();
    card.setFixedSize(300, 240);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), label->size());
    EXPECT_GT(label->width(), 220);
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    // The cover is stored as JPEG: its colour within a few steps
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(middle.red(), 30, 6);
    EXPECT_NEAR(middle.green(), 160, 6);
    EXPECT_NEAR(middle.blue(), 90, 6);
    EXPECT_LE(card.heldPictureBytes(), qint64(label->width()) * label->height() * 4);
    clearRecentProjects();
}

TEST_F(RecentCardTest, AMissingFileWarnsInsteadOfShowingItsFolder)
{
    ZFileThumbItemWidget card(record, 0);
    QString told;
    answerNextDialog(ZFrameDialog::Ok, &told);
    card.onOpenProject();
    EXPECT_TRUE(told.contains(QStringLiteral("工程文件不存在!")));
}

class StartPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zvtest::privateRoot() + QStringLiteral("/projects");
        clearRecentProjects();
        manager = ZShortCutManager::instance();
        scope = new QWidget;
        manager->setDefaultScope(scope);
        for (const char *key : {"Ctrl+O", "Alt+B"}) {
            const QString name = QString::fromLatin1(key);
            manager->registerShortCut(name, QKeySequence(name), [this, name] { fired << name; });
        }
        page = new ProjectPage;
        page->resize(1190, 742);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
    }
    void TearDown() override
    {
        delete page;
        for (const char *key : {"Ctrl+O", "Alt+B"})
            manager->unregisterShortCut(QString::fromLatin1(key));
        manager->setDefaultScope(nullptr);
        delete scope;
        clearRecentProjects();
    }
    QPoint cellOf(QGridLayout *grid, QWidget *item) const
    {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
        return QPoint(column, row);
    }

    QString folder;
    ZShortCutManager *manager = nullptr;
    QWidget *scope = nullptr;
    ProjectPage *page = nullptr;
    QStringList fired;
};

TEST_F(StartPageTest, NoRecordShowsTheEmptyPageAndTheButtonsFireTheirKeys)
{
    page->refreshRecentProjects();
    EXPECT_EQ(page->ui().stackedWidget->currentWidget(), page->ui().page_noproject);
    EXPECT_EQ(page->ui().label_2->text(), QStringLiteral("暂无工程!"));
    EXPECT_EQ(page->ui().label_4->text(), QStringLiteral("请点击工程模板新建工程"));
    QTest::mouseClick(page->ui().btnOpen, Qt::LeftButton);
    QTest::mouseClick(page->ui().btnStudy, Qt::LeftButton);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("Ctrl+O"), QStringLiteral("Alt+B")}));
    EXPECT_EQ(page->ui().btnOpen->size(), QSize(96, 30));
}

TEST_F(StartPageTest, RecentProjectsFillFiveColumnsInListOrder)
{
    QStringList paths;
    for (int i = 0; i < 11; ++i)
        paths.prepend(addRecentProject(folder, QStringLiteral("show%1").arg(i), QStringLiteral("2026-01-01 10:00:%1").arg(i, 2, 10, QLatin1Char('0'))));
    EXPECT_EQ(ProjectPage::columnCount(page->ui().scrollArea_projectitem, page->ui().gridLayout_3), 5);
    page->refreshRecentProjects();
    EXPECT_EQ(page->ui().stackedWidget->currentWidget(), page->ui().page_project);
    const QList<ZFileThumbItemWidget *> &items = page->recentItems();
    ASSERT_EQ(items.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(items.at(i)->record().path, paths.at(i));
        EXPECT_EQ(cellOf(page->ui().gridLayout_3, items.at(i)), QPoint(i % 5, i / 5)) << i;
        EXPECT_EQ(items.at(i)->size(), QSize(220, 180));
    }
}

TEST_F(StartPageTest, DeletingARecordKeepsTheFilesAndDeletingTheProjectAsksFirst)
{
    const QString kept = addRecentProject(folder, QStringLiteral("kept"), QStringLiteral("2026-01-01 10:00:00"));
    const QString doomed = addRecentProject(folder, QStringLiteral("doomed"), QStringLiteral("2026-01-01 11:00:00"));
    const QString twin = addRecentProject(folder + QStringLiteral("/other"), QStringLiteral("kept"), QStringLiteral("2026-01-01 12:00:00"));
    page->refreshRecentProjects();
    ASSERT_EQ(page->recentItems().size(), 3);
    // Two projects of one name both show
    EXPECT_EQ(page->recentItems().at(0)->record().name, page->recentItems().at(2)->record().name);

    QPointer<ZFileThumbItemWidget> first = page->recentItems().at(0);
    first->contextMenu()->actions().at(0)->trigger();
    // The removal is a job of the user-operation layer, run once the click has returned
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->recentItems().size() == 2; }, 2000));
    EXPECT_TRUE(QFileInfo::exists(twin));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // "删除工程": No changes nothing, Yes removes entry and files
    answerNextDialog(ZFrameDialog::No);
    page->recentItems().at(0)->contextMenu()->actions().at(1)->trigger();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(page->recentItems().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(doomed));
    QString asked;
    answerNextDialog(ZFrameDialog::Yes, &asked);
    page->recentItems().at(0)->contextMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(asked.contains(QStringLiteral("此操作会删除本地工程文件，是否确定删除?")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->recentItems().size() == 1; }, 2000));
    EXPECT_FALSE(QFileInfo::exists(doomed));
    EXPECT_EQ(page->recentItems().at(0)->record().path, kept);
    EXPECT_TRUE(QFileInfo::exists(kept));
}

// A copied project file carries its original's GUID: deleting the copy from the recent list
// takes the copy's file only, the original keeps its data folder; deleting the original then
// takes that folder too.
TEST_F(StartPageTest, DeletingACopiedProjectLeavesTheOriginalsDataFolder)
{
    const QString original = addRecentProject(folder, QStringLiteral("show"), QStringLiteral("2026-01-01 10:00:00"));
    const QString guid = ZProjectManager::readRootAttributes(original).value(QStringLiteral("guid"));
    const QString data = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    const QString marker = data + QStringLiteral("/thumbnail/kept.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(marker).absolutePath()));
    QFile markerFile(marker);
    ASSERT_TRUE(markerFile.open(QIODevice::WriteOnly));
    markerFile.write("jpeg");
    markerFile.close();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/copy")));
    const QString copy = folder + QStringLiteral("/copy/show.Vox");
    ASSERT_TRUE(QFile::copy(original, copy));
    st_RecentProjectStru record;
    record.name = QStringLiteral("show.Vox");
    record.path = copy;
    record.time = QStringLiteral("2026-01-01 11:00:00");
    ZProjectRecorder::instance()->addProject(record);
    page->refreshRecentProjects();
    ASSERT_EQ(page->recentItems().size(), 2);
    ASSERT_EQ(page->recentItems().at(0)->record().path, copy);

    answerNextDialog(ZFrameDialog::Yes);
    page->recentItems().at(0)->contextMenu()->actions().at(1)->trigger();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->recentItems().size() == 1; }, 2000));
    EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy asked for goes";
    EXPECT_TRUE(QFileInfo::exists(original));
    EXPECT_TRUE(QFileInfo::exists(marker)) << "the original's data went with its copy";

    answerNextDialog(ZFrameDialog::Yes);
    page->recentItems().at(0)->contextMenu()->actions().at(1)->trigger();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->recentItems().isEmpty(); }, 2000));
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_FALSE(QFileInfo::exists(data)) << "the last project of the GUID takes its data folder";
}

// "删除工程" on the open project's entry: the entry goes, the open project's file and data folder
// stay, and the operator is told why (no question about deleting is asked) and the log says so.
TEST_F(StartPageTest, DeletingTheOpenProjectRemovesOnlyItsEntryAndSaysWhy)
{
    // The operator confirms whatever is asked
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame && modal)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame)
            return;
        QStringList texts;
        for (QLabel *label : frame->findChildren<QLabel *>())
            texts << label->text();
        told << texts.join(QLatin1Char('|'));
        QAbstractButton *yes = frame->button(ZFrameDialog::Yes);
        QAbstractButton *ok = frame->button(ZFrameDialog::Ok);
        (yes && yes->isVisible() ? yes : ok)->click();
    });
    answer.start(20);
    const QString older = addRecentProject(folder, QStringLiteral("older"), QStringLiteral("2026-01-01 10:00:00"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/opened")));
    const QString opened = folder + QStringLiteral("/opened/opened.Vox");
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(opened, ZTemplateManager::blankName());
    const std::unique_ptr<void, void (*)(void *)> closing(projects, [](void *) {
        ZProjectManager::instance()->closeWithoutAsking();
    });
    ASSERT_TRUE(projects->isProjectOpen());
    ASSERT_TRUE(projects->saveProject());
    ASSERT_TRUE(QFileInfo::exists(opened));
    st_RecentProjectStru record;
    record.name = QStringLiteral("opened.Vox");
    record.path = opened;
    record.time = QStringLiteral("2026-01-01 11:00:00");
    ZProjectRecorder::instance()->addProject(record);
    const QString guid = projects->projectGuid();
    const QString data = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    const QString marker = data + QStringLiteral("/thumbnail/kept.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(marker).absolutePath()));
    QFile markerFile(marker);
    ASSERT_TRUE(markerFile.open(QIODevice::WriteOnly));
    markerFile.write("jpeg");
    markerFile.close();
    page->refreshRecentProjects();
    ASSERT_EQ(page->recentItems().size(), 2);
    int index = -1;
    for (int i = 0; i < page->recentItems().size(); ++i) {
        if (page->recentItems().at(i)->record().path == opened)
            index = i;
    }
    ASSERT_GE(index, 0);
    const QList<ZLogMsgInfoPtr> earlier = ZLogMsgManage::instance()->entries();
    told.clear();
    page->recentItems().at(index)->contextMenu()->actions().at(1)->trigger();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->recentItems().size() == 1; }, 2000));
    answer.stop();

    EXPECT_EQ(page->recentItems().at(0)->record().path, older);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("该工程正在打开，只从列表中移除，不会删除本地工程文件")))
        << qPrintable(told.first());
    EXPECT_FALSE(told.first().contains(QStringLiteral("是否确定删除"))) << qPrintable(told.first());
    EXPECT_TRUE(QFileInfo::exists(opened)) << "the open project's file stays";
    EXPECT_TRUE(QFileInfo::exists(marker)) << "the open project's data folder stays";
    EXPECT_TRUE(projects->isProjectOpen());
    EXPECT_TRUE(QFileInfo::exists(older));
    QStringList logged;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const ZLogMsgInfoPtr &entry : ZLogMsgManage::instance()->entries())
                if (!earlier.contains(entry) && entry->text.contains(QStringLiteral("不会删除本地工程文件")))
                    logged << entry->text;
            return !logged.isEmpty();
        },
        3000));
    EXPECT_TRUE(logged.value(0).contains(opened)) << qPrintable(logged.value(0));
}

TEST_F(StartPageTest, TemplatesAreNewestFirstAndADeletedTemplateRebuildsTheRow)
{
    writeTemplate(QStringLiteral("旧模板"), {QRectF(0, 0, 100, 100)});
    ZTemplateManager::instance()->loadTemplates();
    page->refreshTemplates();
    QList<st_TemplateInfoStru> records = ZTemplateManager::instance()->templates();
    std::sort(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.time > b.time; });
    ASSERT_EQ(page->templateItems().size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        ZTemplateItemWidget *item = page->templateItems().value(records.at(i).name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(cellOf(page->ui().gridLayout_4, item), QPoint(i % 5, i / 5)) << i;
        EXPECT_EQ(item->size(), QSize(220, 168));
    }
    // The built-ins are dated ahead, so they lead
    EXPECT_EQ(cellOf(page->ui().gridLayout_4, page->templateItems().value(ZTemplateManager::blankName())), QPoint(0, 0));

    ZTemplateItemWidget *old = page->templateItems().value(QStringLiteral("旧模板"));
    answerNextDialog(ZFrameDialog::Yes);
    old->onDeleteTemplate();
    // The rebuild runs after the deletion returned
    EXPECT_TRUE(page->templateItems().contains(QStringLiteral("旧模板")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !page->templateItems().contains(QStringLiteral("旧模板")); }, 2000));
    EXPECT_EQ(page->templateItems().size(), records.size() - 1);
}

} // namespace chrometest
