// The warp and blend editor page under QTest on the recording engine: binding, the grid colour,
// keys and the step, undo on each page, reset with its question, regions from the box, keypad
// Enter, ".map" export and import, the curve page and closing.

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "meshfold/ccalibtool.h"
#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagewarp.h"
#include "recordingengine.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "surfaces/views/zmergetoolpage.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/stage/zscreenitem.h"
#include "base/core/zshowengine.h"
#include "platform/zorvaneres/zorvaneres.h"
#include "zvdialoganswer.h"

namespace {

class Page : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZShowEngine::setPlayer(&engine);
        st_MonitorInfoStru info = screen.getInfo();
        info.name = "S7";
        info.width = 640;
        info.height = 360;
        info.darkCompensate = 30;
        screen.setInfo(info);
        page = new ZDeforMergePage;
        page->setMonitor(&screen);
        DeforMergeManagerGetter()->getPageMap().insert(&screen, page.data());
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        ASSERT_TRUE(page->warp());
        ASSERT_TRUE(page->blend());
    }
    void TearDown() override
    {
        delete page.data();
        DeforMergeManagerGetter()->removeWatchData(&screen);
        ZShowEngine::setPlayer(nullptr);
    }
    template <class T>
    T *child(const char *name)
    {
        T *found = page->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Presses the warp's top-left control point in the warp view.
    void selectCorner()
    {
        int x = 0, y = 0, w = 0, h = 0;
        page->warp()->GetCurrentRange(&x, &y, &w, &h);
        QTest::mousePress(page->warpView(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseRelease(page->warpView(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    // What the button paints by itself (no background) beside the frame of the strip it should
    // show: the normal frame, or the checked strip's when checked. Empty when they are the same.
    static QString pictureMismatch(QAbstractButton *button, const QString &strip, const QString &checkedStrip = QString())
    {
        const QImage pictures(button->isChecked() && !checkedStrip.isEmpty() ? checkedStrip : strip);
        if (pictures.isNull())
            return QStringLiteral("no picture ") + strip;
        const int frame = pictures.width() / 4;
        const QImage expected = pictures.copy(frame, 0, frame, pictures.height()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage shown(button->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        button->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        if (shown.size() != expected.size())
            return QStringLiteral("%1 is %2x%3, its picture %4x%5").arg(button->objectName()).arg(shown.width())
                .arg(shown.height()).arg(expected.width()).arg(expected.height());
        return shown == expected ? QString() : button->objectName() + QStringLiteral(" does not show ") + strip;
    }

    // The same for a check-box look: its indicator picture at the left, vertically centred
    static QString indicatorMismatch(QAbstractButton *button, const QString &strip, const QString &checkedStrip)
    {
        const QImage pictures(button->isChecked() ? checkedStrip : strip);
        if (pictures.isNull())
            return QStringLiteral("no picture ") + strip;
        const int side = pictures.height();
        const QImage expected = pictures.copy(pictures.width() / 4, 0, pictures.width() / 4, side)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage shown(button->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        button->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage indicator = shown.copy(0, (shown.height() - side + 1) / 2, expected.width(), side);
        return indicator == expected ? QString() : button->objectName() + QStringLiteral(" does not show ") + strip;
    }

    recording::Log log;
    recording::Engine engine{&log};
    ZScreenItem screen{"{7A1D0000-0000-4000-8000-0000000000C1}"};
    QPointer<ZDeforMergePage> page;
};

} // namespace

TEST_F(Page, BindingShowsTheNameDarkLevelAndDefaultGridColour)
{
    EXPECT_EQ(page->windowTitle(), "投影融合-S7");
    EXPECT_EQ(child<QSpinBox>("spinBox_dark")->value(), 30);
    EXPECT_EQ(child<QComboBox>("cmb_GridColor")->currentText(), "绿");
    EXPECT_EQ(child<QComboBox>("cmb_adjustMode")->currentIndex(), 0) << "a new warp is linear";
    EXPECT_EQ(page->size(), QSize(680, 626));
    EXPECT_EQ(int(page->windowFlags() & 0xffff), 0x803);
    EXPECT_EQ(ZDeforMergePage::findGridColorIndex(1, 2, 3), -1);
    EXPECT_EQ(ZDeforMergePage::darkCompensationColour(100), 0xffffffffu);
    EXPECT_EQ(ZDeforMergePage::darkCompensationColour(50), 0xff7f7f7fu);
    child<QSpinBox>("spinBox_dark")->setValue(40);
    EXPECT_EQ(screen.getInfo().darkCompensate, 40);
}

// Every picture button shows its picture (not a name or a mark), the checked ones their checked picture
TEST_F(Page, PictureButtonsShowTheirPictures)
{
    ZorvaneRes::init();
    const QString edit = QStringLiteral(":/monitoredit/Resources/monitoredit/btn_%1_dis_nor_hot_pre.png");
    const QString blend = QStringLiteral(":/deforMerge/Resources/deforMerge/btn_%1_dis_nor_hot_pre.png");
    const QString dialog = QStringLiteral(":/dialog/Resources/dialog/btn_%1_dis_nor_hot_pre.png");
    const QString reset = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_huanyuan_dis_nor_hot_pre.png");
    const struct {
        const char *name;
        QString strip;
        QString checked;
    } buttons[] = {
        {"btn_AddHPoint", edit.arg("addhpoint"), {}},        {"btn_DeleteHPoint", edit.arg("deletehpoint"), {}},
        {"btn_AddVPoint", edit.arg("addvpoint"), {}},        {"btn_DeleteVPoint", edit.arg("deletevpoint"), {}},
        {"btn_DeleteAllPoint", edit.arg("deleteallpoint"), {}}, {"btn_Curve", edit.arg("curve"), {}},
        {"btn_mergeMove", edit.arg("mergemove"), edit.arg("selmergemove")},
        {"btn_mergeZoom", edit.arg("mergezoom"), edit.arg("selmergezoom")},
        {"btn_mergeRotate", edit.arg("mergerotate"), edit.arg("selmergerotate")},
        {"btn_AdjustReset", reset, {}},                      {"btn_MergeReset", reset, {}},
        {"btn_Input", blend.arg("daoru"), {}},               {"btn_Output", blend.arg("daochu"), {}},
        {"btn_Close", dialog.arg("close"), {}},              {"btn_Max", dialog.arg("zuidahua"), dialog.arg("huanyuan")},
    };
    for (const auto &b : buttons) {
        QAbstractButton *button = child<QAbstractButton>(b.name);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->text().isEmpty()) << b.name << " shows " << button->text().toStdString();
        EXPECT_EQ(pictureMismatch(button, b.strip, b.checked), QString()) << b.name;
    }
    // The check boxes in the toolkit's look, with their texts
    const QString box = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png");
    const QString ticked = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png");
    const struct {
        const char *name;
        const char *text;
        bool checked;
    } boxes[] = {{"btn_GridlineOut", "输出网格线", false}, {"btn_ViewImage", "显示图像", true}, {"btn_UseMerge", "启用", true}};
    for (const auto &b : boxes) {
        QAbstractButton *button = child<QAbstractButton>(b.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
        EXPECT_EQ(button->isChecked(), b.checked) << b.name;
        EXPECT_EQ(indicatorMismatch(button, box, ticked), QString());
        button->click();
        EXPECT_EQ(indicatorMismatch(button, box, ticked), QString()) << "after a click";
        button->click();
    }

    // The move mode starts checked; the zoom mode shows its checked picture once chosen
    EXPECT_TRUE(child<QAbstractButton>("btn_mergeMove")->isChecked());
    child<QAbstractButton>("btn_mergeZoom")->click();
    EXPECT_EQ(pictureMismatch(child<QAbstractButton>("btn_mergeZoom"), edit.arg("mergezoom"), edit.arg("selmergezoom")), QString());
    EXPECT_EQ(pictureMismatch(child<QAbstractButton>("btn_mergeMove"), edit.arg("mergemove"), edit.arg("selmergemove")), QString());
    EXPECT_FALSE(child<QAbstractButton>("btn_mergeMove")->isChecked());

    // The curve page's channels: a picture each, the checked one from its checked strip
    page->blend()->AddLeftRegion();
    ZMergeToolPage tools;
    tools.setColorAdjust(page->blend());
    const char *channels[][2] = {{"btn_gray", "rgball"}, {"btn_red", "rgbr"}, {"btn_green", "rgbg"}, {"btn_blue", "rgbb"}};
    for (const auto &c : channels) {
        auto *button = tools.findChild<QAbstractButton *>(QLatin1String(c[0]));
        ASSERT_TRUE(button) << c[0];
        EXPECT_TRUE(button->text().isEmpty()) << c[0] << " shows " << button->text().toStdString();
        EXPECT_EQ(pictureMismatch(button, blend.arg(QLatin1String(c[1])), blend.arg(QStringLiteral("sel") + QLatin1String(c[1]))), QString());
    }
    EXPECT_TRUE(tools.findChild<QAbstractButton *>("btn_gray")->isChecked());
}

TEST_F(Page, ArrowKeysMoveTheSelectedPointByTheStep)
{
    child<QComboBox>("cmb_Speed")->setCurrentIndex(2);
    EXPECT_EQ(page->step(), 20);
    selectCorner();
    ASSERT_TRUE(page->warp()->IsPointSelect());
    const int x0 = child<QLineEdit>("lineEdit_X")->text().toInt();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(page->warpView(), Qt::Key_Right);
    EXPECT_EQ(child<QLineEdit>("lineEdit_X")->text().toInt(), x0 + 60);
    float x = 0, y = 0;
    page->warp()->GetPointPosition(&x, &y);
    EXPECT_EQ(int(x), x0 + 60);
    // Typed coordinates move it too
    child<QLineEdit>("lineEdit_Y")->setText("123");
    emit child<QLineEdit>("lineEdit_Y")->editingFinished();
    page->warp()->GetPointPosition(&x, &y);
    EXPECT_EQ(int(y), 123);
}

TEST_F(Page, UndoActsOnTheShownPageOnly)
{
    selectCorner();
    QTest::keyClick(page->warpView(), Qt::Key_Down);
    ASSERT_TRUE(page->warp()->CanStatusUndo());
    child<QComboBox>("cmb_MergeMode")->setCurrentIndex(5);
    EXPECT_EQ(child<QComboBox>("cmb_MergeMode")->currentIndex(), 0) << "back to the prompt";
    EXPECT_EQ(page->blend()->RegionCount(), 1) << "多边形 adds a rect region";
    // The blend page shown: undo removes the region, the warp keeps its move
    child<QAbstractButton>("btn_Merge")->click();
    page->undo();
    EXPECT_EQ(page->blend()->RegionCount(), 0);
    EXPECT_TRUE(page->warp()->CanStatusUndo());
    page->redo();
    EXPECT_EQ(page->blend()->RegionCount(), 1);
    child<QAbstractButton>("btn_Defor")->click();
    page->undo();
    EXPECT_FALSE(page->warp()->CanStatusUndo());
    EXPECT_EQ(page->blend()->RegionCount(), 1);
}

TEST_F(Page, ResetAsksFirstAndNoKeepsTheWarp)
{
    selectCorner();
    QTest::keyClick(page->warpView(), Qt::Key_Down);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::No);
    child<QAbstractButton>("btn_AdjustReset")->click();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.join(' ').contains("是否确定重置？")) << seen.join(' ').toStdString();
    const std::vector<unsigned char> kept(reinterpret_cast<unsigned char *>(page->warp()->GetWarpMap()),
                                          reinterpret_cast<unsigned char *>(page->warp()->GetWarpMap()) + 16);
    zvtest::answerNextDialog(&seen, ZFrameDialog::Yes);
    child<QAbstractButton>("btn_AdjustReset")->click();
    EXPECT_TRUE(page->warp()->CanStatusUndo()) << "a reset is a step of its own";
    page->undo();
    const std::vector<unsigned char> back(reinterpret_cast<unsigned char *>(page->warp()->GetWarpMap()),
                                          reinterpret_cast<unsigned char *>(page->warp()->GetWarpMap()) + 16);
    EXPECT_EQ(back, kept);
}

TEST_F(Page, KeypadEnterInTheDarkBoxDoesNothing)
{
    QSpinBox *dark = child<QSpinBox>("spinBox_dark");
    dark->setFocus();
    QTest::keyClick(dark, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->result(), 0);
}

TEST_F(Page, ExportedMapsImportAsTheirKind)
{
    QTemporaryDir dir;
    child<QComboBox>("cmb_adjustMode")->setCurrentIndex(3);
    ASSERT_EQ(page->warp()->GetWarpType(), Barrel);
    const QString chosen = dir.filePath("a/b").replace("a/b", "wall");
    ASSERT_TRUE(page->exportWarpFile(chosen));
    ASSERT_TRUE(QFile::exists(chosen + ".map"));
    ASSERT_TRUE(page->exportWarpFile(dir.filePath("named.map")));
    EXPECT_FALSE(QFile::exists(dir.filePath("named.map.map"))) << ".map only when missing";
    QFile file(chosen + ".map");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(QString::fromLatin1(text), screen.getInfo().deformation) << "the export commits first";

    child<QComboBox>("cmb_adjustMode")->setCurrentIndex(0);
    ASSERT_EQ(page->warp()->GetWarpType(), Linear);
    QFile::setPermissions(chosen + ".map", QFileDevice::ReadOwner);
    ASSERT_TRUE(page->importWarpFile(chosen + ".map")) << "read-only files import";
    EXPECT_EQ(page->warp()->GetWarpType(), Barrel);
    EXPECT_EQ(child<QComboBox>("cmb_adjustMode")->currentIndex(), 3);

    // Broken files change nothing
    QFile broken(dir.filePath("broken.map"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(text.left(text.size() / 2));
    broken.close();
    EXPECT_FALSE(page->importWarpFile(dir.filePath("broken.map")));
    EXPECT_FALSE(page->importWarpFile(dir.filePath("missing.map")));
    EXPECT_EQ(page->warp()->GetWarpType(), Barrel);

    // Through "导入" and its file dialog: a refused file is said so, and the warp stays
    QStringList seen;
    auto *chooser = new QTimer;
    chooser->setInterval(5);
    QObject::connect(chooser, &QTimer::timeout, [chooser, &dir, &seen] {
        auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!files || !files->isVisible())
            return;
        chooser->stop();
        chooser->deleteLater();
        // The warning comes up once the file dialog has closed
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        files->selectFile(dir.filePath("broken.map"));
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    });
    chooser->start();
    child<QAbstractButton>("btn_Input")->click();
    EXPECT_TRUE(seen.join(' ').contains("导入失败")) << seen.join(' ').toStdString();
    EXPECT_EQ(page->warp()->GetWarpType(), Barrel);
}

TEST_F(Page, TheCurveButtonNeedsARegionAndTheCurvePageEditsIt)
{
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    child<QAbstractButton>("btn_Curve")->click();
    EXPECT_TRUE(seen.join(' ').contains("当前未选择融合带")) << seen.join(' ').toStdString();

    page->blend()->AddLeftRegion();
    ZMergeToolPage tools;
    tools.setColorAdjust(page->blend());
    ASSERT_EQ(tools.currentCurve(), page->blend()->CalibRegionWhiteCurve());
    auto *slider = tools.findChild<QSlider *>("sider_");
    ASSERT_TRUE(slider);
    slider->setValue(25);
    EXPECT_DOUBLE_EQ(tools.currentCurve()->GetAdjustParam(), 0.25);
    EXPECT_EQ(tools.findChild<QLabel *>("value_")->text(), "0.25");
    tools.findChild<QAbstractButton *>("btn_blue")->click();
    EXPECT_EQ(tools.currentCurve(), page->blend()->CalibRegionBlueCurve());
    EXPECT_EQ(tools.currentCurve()->GetAdjustMode(), 0);
    tools.findChild<QAbstractButton *>("btn_FreeCurve")->click();
    EXPECT_EQ(tools.currentCurve()->GetAdjustMode(), 1);
    EXPECT_TRUE(tools.onOk());
    EXPECT_TRUE(page->blend()->CanStatusUndo());
}

TEST_F(Page, CloseLeavesThePageMapAndStoresTheObjects)
{
    child<QComboBox>("cmb_adjustMode")->setCurrentIndex(1);
    page->blend()->AddTopRegion();
    child<QAbstractButton>("btn_Close")->click();
    EXPECT_FALSE(DeforMergeManagerGetter()->getPageMap().contains(&screen));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    const std::shared_ptr<CImageWarp> stored = ZDeforMergeManager::createDeforByStream(screen.getInfo().deformation);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetWarpType(), Projection);
    const std::shared_ptr<CColorAdjust> blend = DeforMergeManagerGetter()->createMergeByStream(screen.getInfo().merge, nullptr);
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->RegionCount(), 1);
    int w = 0, h = 0;
    blend->GetImageSize(&w, &h);
    EXPECT_EQ(QSize(w, h), QSize(640, 360)) << "the record's size";
}

// A project close or the output's removal while the page's curve dialog is open (a peer, the
// tablet or a command can do either): the dialog closes, the objects are handed back and the page
// goes, and the dialog's return finds no freed page
TEST_F(Page, ClosingOrRemovingTheOutputDuringTheCurveDialogClosesItAndThePageAfter)
{
    const struct {
        const char *what;
        std::function<void(ZScreenItem &)> close;
    } cases[] = {
        {"project closed", [](ZScreenItem &) { zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false); }},
        {"output removed", [](ZScreenItem &screen) { DeforMergeManagerGetter()->removeWatchData(&screen); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!page) {
            page = new ZDeforMergePage;
            page->setMonitor(&screen);
            DeforMergeManagerGetter()->getPageMap().insert(&screen, page.data());
            page->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        }
        page->blend()->AddLeftRegion();
        bool posted = false;
        // Once the curve dialog is up, the page's output goes
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &posted, &c, this] {
            if (!zvtest::activeFrameDialog())
                return;
            timer->stop();
            timer->deleteLater();
            posted = true;
            c.close(screen);
        });
        timer->start();
        child<QAbstractButton>("btn_Curve")->click();
        EXPECT_TRUE(posted);
        EXPECT_TRUE(DeforMergeManagerGetter()->getPageMap().isEmpty());
        EXPECT_FALSE(screen.getInfo().merge.isEmpty()) << "the objects were handed back";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull()) << "deleted, the dialog returned";
    }
}

TEST_F(Page, TheFrameResizesByItsEdgesAndMovesByItsTitle)
{
    page->setGeometry(200, 100, 680, 626);
    const auto move = [this](const QPoint &local, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, local, page->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
    };
    const auto dragTo = [this](const QPoint &global) {
        QMouseEvent event(QEvent::MouseMove, page->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
    };
    // The pointer moves before each press, as a real one does: the state at the press decides.
    // The left edge: horizontal resize; dragged to x = 100 the right edge stays
    move(QPoint(0, 300), Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::SizeHorCursor);
    const int right = page->geometry().right();
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(0, 300));
    dragTo(QPoint(100, 400));
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, page->mapFromGlobal(QPoint(100, 400)));
    EXPECT_EQ(page->geometry().left(), 100);
    EXPECT_EQ(page->geometry().right(), right);
    // Corners
    move(QPoint(page->width() - 1, page->height() - 1), Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::SizeFDiagCursor);
    move(QPoint(2, 0), Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::SizeFDiagCursor) << "top left, outside the inset";
    // A resize stops at the minimum size
    move(QPoint(page->width() - 1, 300), Qt::NoButton);
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(page->width() - 1, 300));
    dragTo(QPoint(page->geometry().left() + 10, 400));
    QTest::mouseRelease(page, Qt::LeftButton);
    EXPECT_EQ(page->width(), page->minimumWidth());
    // The title band moves the page by the press offset
    page->setGeometry(200, 100, 680, 626);
    move(QPoint(300, 20), Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    dragTo(QPoint(800, 400));
    QTest::mouseRelease(page, Qt::LeftButton);
    EXPECT_EQ(page->pos(), QPoint(500, 380));
    // Leaving the page on an edge gives the arrow at once
    move(QPoint(0, 300), Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::SizeHorCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(page, &leave);
    EXPECT_EQ(page->cursor().shape(), Qt::ArrowCursor);
    // Below the title band: nothing moves
    move(QPoint(300, 40), Qt::NoButton);
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    dragTo(QPoint(900, 500));
    QTest::mouseRelease(page, Qt::LeftButton);
    EXPECT_EQ(page->pos(), QPoint(500, 380));
}

// While the page is open: a kind change is the manager's warp at once (the stage builds from it),
// and the open pages' commit puts every edit into the record, as a save does before it packs.
TEST_F(Page, AnOpenPagesEditsReachTheManagerAndTheRecordBeforeItCloses)
{
    DeforMergeManagerGetter()->watchDeforMergeTuple(&screen, page->warp(), page->blend());
    const QString before = screen.getInfo().deformation;
    child<QComboBox>("cmb_adjustMode")->setCurrentIndex(1);
    ASSERT_EQ(page->warp()->GetWarpType(), Projection);
    const std::shared_ptr<CImageWarp> shown = DeforMergeManagerGetter()->warpOf(&screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, page->warp()) << "the entry holds the page's new warp";
    // What the stage hands an output rect it builds now (a program switch's copies) is the new map
    MEMORY_IMAGE_INFO map{};
    ASSERT_TRUE(DeforMergeManagerGetter()->getDeforMergeData(&screen, &map, nullptr, nullptr, nullptr));
    EXPECT_EQ(map.pixels, reinterpret_cast<const uint8_t *>(page->warp()->GetWarpMap()));
    EXPECT_EQ(screen.getInfo().deformation, before) << "the record is written by a commit, not by the edit";

    page->blend()->AddLeftRegion();
    DeforMergeManagerGetter()->commitOpenPages();
    EXPECT_FALSE(page.isNull()) << "the page stays open";
    const std::shared_ptr<CImageWarp> stored = ZDeforMergeManager::createDeforByStream(screen.getInfo().deformation);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetWarpType(), Projection);
    const std::shared_ptr<CColorAdjust> blend = DeforMergeManagerGetter()->createMergeByStream(screen.getInfo().merge, nullptr);
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->RegionCount(), 1);
}
