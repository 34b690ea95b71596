// The kiosk page and its password prompt on an X server of their own, with real covers, a real
// clip in the player and the library's messages through the message engine.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "kiosktestkit.h"
#include "base/toolkit/uilib/zavplayer.h"
#include "base/toolkit/uilib/zavplayermaskwidget.h"
#include "base/toolkit/uilib/zavplayerwidget.h"
#include "surfaces/kiosk/zclickplaypassworddlg.h"
#include "surfaces/kiosk/zmediaclickplaypage.h"
#include "base/core/zmsgengine.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

using kiosktest::cell;

namespace {
// The main window's "Alt+9" as the shortcut manager runs it: flips "OutputTop"
struct OutputTopShortcut
{
    QWidget scope;
    int runs = 0;
    OutputTopShortcut()
    {
        ZShortCutManager *shortcuts = ZShortCutManager::instance();
        shortcuts->setDefaultScope(&scope);
        shortcuts->registerShortCut(QStringLiteral("Alt+9"), QKeySequence(QStringLiteral("Alt+9")), &scope, [this] {
            ++runs;
            ZConfiger *config = ZConfiger::instance();
            config->setConfigValue(QStringLiteral("OutputTop"), !config->getConfigBool(QStringLiteral("OutputTop")));
        });
    }
    ~OutputTopShortcut()
    {
        ZShortCutManager::instance()->unregisterShortCut(QStringLiteral("Alt+9"));
        ZShortCutManager::instance()->setDefaultScope(nullptr);
    }
};
// Deletions asked for with deleteLater run outside any event loop too
bool promptGone(ZMediaClickPlayPage &page)
{
    return zvtest::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page.prompt.isNull();
    }, 5000);
}
} // namespace

class KioskPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        red = kiosktest::writeCover(folder.path(), QStringLiteral("red.png"), Qt::red);
        blue = kiosktest::writeCover(folder.path(), QStringLiteral("blue.png"), Qt::blue);
        ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), false);
    }
    void TearDown() override { ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), false); }

    void store(int rows, int cols, int stay, const QList<ZDemandFiles> &cells, const QString &password = QString())
    {
        ZDemandData data;
        data.layoutRow = rows;
        data.layoutCol = cols;
        data.stayTime = stay;
        data.mgrPwd = password.isEmpty() ? QString() : ZConfiger::passwordHash(password);
        for (const ZDemandFiles &c : cells)
            data.cells.insert(ZDemandData::cellKey(c.row, c.col), c);
        ZDemandStore::save(data);
    }
    void showPage(ZMediaClickPlayPage &page)
    {
        page.resize(640, 360);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    kiosktest::StoreReset reset;
    QTemporaryDir folder;
    QString red;
    QString blue;
};

TEST_F(KioskPage, GridHoldsEveryCellAndOnlyCellsWithEntriesRotate)
{
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    store(2, 3, 5,
          {cell(0, 0, {{red, "/r.mp4"}, {blue, "/b.mp4"}, {QString(), "/d.mp4"}}), cell(1, 2, {{QString(), QString()}, {missing, "/m.mp4"}}),
           cell(5, 5, {{red, "/outside.mp4"}})});
    ZMediaClickPlayPage page;
    showPage(page);
    const QList<ZClickPlayItemWidget *> cells = page.cells();
    ASSERT_EQ(cells.size(), 6);
    int rotating = 0;
    for (ZClickPlayItemWidget *item : cells) {
        EXPECT_EQ(item->styleSheet(), QStringLiteral("background-color : green;"));
        if (item->rotationTimer->isActive()) {
            ++rotating;
            EXPECT_EQ(item->rotationTimer->interval(), 5000);
        }
    }
    EXPECT_EQ(rotating, 2);

    // The cells share the page evenly, whatever their pictures' sizes
    EXPECT_LE(qAbs(cells.at(0)->width() - cells.at(2)->width()), 2);
    EXPECT_LE(qAbs(cells.at(0)->height() - cells.at(3)->height()), 2);
    ZClickPlayItemWidget *first = cells.at(0);
    ASSERT_EQ(first->thumbnails.size(), 3);
    EXPECT_EQ(first->thumbnails.at(0).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(first->thumbnails.at(1).pixelColor(1, 1), QColor(Qt::blue));
    const QImage defaultPicture(QStringLiteral(":/display/Resources/display/img_default.png"));
    EXPECT_EQ(first->thumbnails.at(2), defaultPicture);
    // In order, wrapping after the last; the picture shown follows
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        order.push_back(first->currentIndex);
        first->showNextThumbnail();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(first->currentMediaPath(), QStringLiteral("/b.mp4"));
    EXPECT_EQ(kiosktest::dominantColour(first), QColor(Qt::blue));

    // Default picture, then the failure picture of a cover that cannot be read
    ZClickPlayItemWidget *last = cells.at(5);
    EXPECT_EQ(last->thumbnails.at(0), defaultPicture);
    EXPECT_EQ(last->thumbnails.at(1), QImage(QStringLiteral(":/display/Resources/display/icon_failimg.png")));
}

TEST_F(KioskPage, StayTimeZeroTurnsNothingAndTheGridIsHeldToNineByNine)
{
    store(40, 12, 0, {cell(0, 0, {{red, "/r.mp4"}, {blue, "/b.mp4"}})});
    ZMediaClickPlayPage page;
    EXPECT_EQ(page.cells().size(), 81);
    EXPECT_FALSE(page.cells().at(0)->rotationTimer->isActive());
    store(0, 3, 4, {});
    page.init();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.cells().isEmpty());
}

TEST_F(KioskPage, TapPlaysTheShownEntryAndBackReturnsToTheGrid)
{
    const QString clip = zvtest::makeColourClip(folder.path(), QStringLiteral("yellow.mp4"), QStringLiteral("yellow"), 1);
    ASSERT_FALSE(clip.isEmpty());
    store(1, 2, 5, {cell(0, 0, {{red, QString()}}), cell(0, 1, {{blue, clip}})});
    ZMediaClickPlayPage page;
    showPage(page);
    ZClickPlayItemWidget *empty = page.cells().at(0);
    ZClickPlayItemWidget *blueCell = page.cells().at(1);
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_FALSE(page.player->isVisible());
    // Only the left button taps
    QTest::mouseClick(blueCell, Qt::RightButton);
    EXPECT_FALSE(page.player->isVisible());
    QTest::mouseClick(blueCell, Qt::LeftButton);
    EXPECT_TRUE(page.player->isVisible());
    EXPECT_FALSE(page.manageButton->isVisible());
    EXPECT_FALSE(page.shiftButton->isVisible());
    EXPECT_EQ(page.player->playerObject()->file(), clip);
    EXPECT_EQ(page.player->size(), page.size());

    // The clip plays to its end: the overlay offers the back control, which returns to the grid
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.player->maskWidget()->isVisible(); }, 30000));
    emit page.player->maskWidget()->backSignal();
    EXPECT_FALSE(page.player->isVisible());
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.manageButton->isVisible());
    EXPECT_TRUE(page.shiftButton->isVisible());
}

TEST_F(KioskPage, MessagesShowAndHideThePage)
{
    store(1, 1, 5, {});
    OutputTopShortcut shortcut;
    ZMediaClickPlayPage page;
    page.resize(640, 360);
    // 3201 while hidden with the outputs on top: "Alt+9" first, then the page
    ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), true);
    zmsg::post<ZMsg::ShowClickPlay>(nullptr, false);
    EXPECT_EQ(shortcut.runs, 1);
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")));
    EXPECT_TRUE(page.isVisible());
    // While shown: nothing
    zmsg::post<ZMsg::ShowClickPlay>(nullptr, false);
    EXPECT_EQ(shortcut.runs, 1);

    // 1102 naming another key, or "OutputTop" while it is off: the page stays
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("Volume")}, false);
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("OutputTop")}, false);
    EXPECT_TRUE(page.isVisible());
    ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), true);
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("OutputTop")}, false);
    EXPECT_FALSE(page.isVisible());

    // A project loading or a host synchronising hides it
    const std::pair<const char *, void (*)()> hiders[] = {
        {"1153", [] { zmsg::post<ZMsg::ProjectLoading>(nullptr, false); }},
        {"2502", [] { zmsg::post<ZMsg::HostSyncBegin>(nullptr, false); }},
    };
    for (const auto &[id, post] : hiders) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), false);
        zmsg::post<ZMsg::ShowClickPlay>(nullptr, false);
        ASSERT_TRUE(page.isVisible()) << id;
        post();
        EXPECT_FALSE(page.isVisible()) << id;
        EXPECT_FALSE(page.player->isVisible()) << id;
    }
}

TEST_F(KioskPage, ShiftButtonBringsTheOutputsUpOnlyWhenTheyAreNotOnTop)
{
    store(1, 1, 5, {});
    OutputTopShortcut shortcut;
    ZMediaClickPlayPage page;
    showPage(page);
    ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), true);
    page.shiftButton->click();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(shortcut.runs, 0);
    ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), false);
    page.shiftButton->click();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(shortcut.runs, 1);
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")));
}

TEST_F(KioskPage, DisplayVariantPublishesItsVisibility)
{
    ZConfiger *config = ZConfiger::instance();
    for (const char *variant : {"Display", "Zorvane"}) {
        config->setConfigValue(QStringLiteral("ExeName"), QLatin1String(variant));
        config->setConfigValue(QStringLiteral("RT_VisibleClickPlayPage"), false);
        ZMediaClickPlayPage page;
        showPage(page);
        const bool display = QLatin1String(variant) == QLatin1String("Display");
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_VisibleClickPlayPage")), display) << variant;
        page.hide();
        EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_VisibleClickPlayPage"))) << variant;
    }
}

TEST_F(KioskPage, BackgroundPathIsQuotedWithForwardSlashes)
{
    ZDemandData data = ZDemandStore::load();
    data.bgImg = QStringLiteral("C:\\shows\\back ground.png");
    data.marginLeft = 7;
    data.marginTop = 8;
    ZDemandStore::save(data);
    ZMediaClickPlayPage page;
    EXPECT_EQ(page.kFrame->styleSheet(), QStringLiteral("QFrame#kFrame{border-image:url(\"C:/shows/back ground.png\")}"));
    EXPECT_EQ(page.kLayout->contentsMargins().left(), 7);
    EXPECT_EQ(page.kLayout->contentsMargins().top(), 8);
    data.bgImg.clear();
    ZDemandStore::save(data);
    page.init();
    EXPECT_TRUE(page.kFrame->styleSheet().contains(QStringLiteral(":/display/Resources/display/bg_list.png")));
}

TEST_F(KioskPage, ManageWithoutPasswordLeavesAtOnce)
{
    store(1, 1, 5, {});
    ZMediaClickPlayPage page;
    showPage(page);
    QSignalSpy entered(&page, &ZMediaClickPlayPage::managerEntered);
    QTest::mouseClick(page.manageButton, Qt::LeftButton);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_TRUE(page.prompt.isNull());
}

TEST_F(KioskPage, PromptChecksThePasswordAndGoesAwayOnAPressOutside)
{
    store(1, 1, 5, {}, QStringLiteral("open_9"));
    ZMediaClickPlayPage page;
    showPage(page);
    page.activateWindow();
    QSignalSpy entered(&page, &ZMediaClickPlayPage::managerEntered);
    QTest::mouseClick(page.manageButton, Qt::LeftButton);
    ASSERT_FALSE(page.prompt.isNull());
    ZClickPlayPassWordDlg *prompt = page.prompt;
    EXPECT_EQ(prompt->size(), QSize(480, 140));
    EXPECT_EQ(prompt->pos(), QPoint((page.width() - 480) / 2, (page.height() - 140) / 2));
    EXPECT_EQ(prompt->lineEdit->echoMode(), QLineEdit::Password);

    QTest::keyClicks(prompt->lineEdit, QStringLiteral("wrong"));
    QTest::mouseClick(prompt->pushButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(page.prompt.isNull());
    EXPECT_TRUE(prompt->frameError->isVisible());
    EXPECT_EQ(prompt->frameError->findChild<QLabel *>()->text(), QStringLiteral("密码错误!"));
    EXPECT_TRUE(page.isVisible());

    // A press on the page's background ends the prompt
    QTest::mouseClick(page.frameMediaPlay, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(promptGone(page));
    EXPECT_TRUE(page.isVisible());

    QTest::mouseClick(page.manageButton, Qt::LeftButton);
    ASSERT_FALSE(page.prompt.isNull());
    prompt = page.prompt;
    QTest::keyClicks(prompt->lineEdit, QStringLiteral("open_9"));
    // The Enter key in the field does nothing
    QTest::keyClick(prompt->lineEdit, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 0);
    QTest::mouseClick(prompt->pushButton, Qt::LeftButton);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(promptGone(page));
}

TEST_F(KioskPage, PromptReadsThePasswordAtEveryClick)
{
    store(1, 1, 5, {}, QStringLiteral("first"));
    QWidget holder;
    holder.resize(600, 300);
    auto *prompt = new ZClickPlayPassWordDlg(&holder);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    QSignalSpy correct(prompt, &ZClickPlayPassWordDlg::passwordCorrect);
    prompt->lineEdit->setText(QStringLiteral("second"));
    prompt->pushButton->click();
    EXPECT_EQ(correct.count(), 0);
    store(1, 1, 5, {}, QStringLiteral("second"));
    prompt->pushButton->click();
    EXPECT_EQ(correct.count(), 1);
    // The error line stays until the prompt goes
    EXPECT_TRUE(prompt->frameError->isVisible());
}

TEST_F(KioskPage, PromptStaysWhileTheFocusMovesBetweenItsPairAndGoesWhenItLeaves)
{
    store(1, 1, 5, {}, QStringLiteral("pair"));
    ZMediaClickPlayPage page;
    showPage(page);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QTest::mouseClick(page.manageButton, Qt::LeftButton);
    ASSERT_FALSE(page.prompt.isNull());
    ZClickPlayPassWordDlg *prompt = page.prompt;
    prompt->lineEdit->setFocus(Qt::TabFocusReason);
    prompt->pushButton->setFocus(Qt::TabFocusReason);
    prompt->lineEdit->setFocus(Qt::BacktabFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page.prompt.isNull());
    // Out of the pair: the prompt goes
    page.shiftButton->setFocusPolicy(Qt::StrongFocus);
    page.shiftButton->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(promptGone(page));
    EXPECT_TRUE(page.isVisible());
}
