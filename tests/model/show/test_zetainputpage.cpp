// The Zeta input-source page on a file of a Zeta program, with the device stand-in counting its
// window writes.
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "zetastagetest.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zetafunc/zetafuncsim.h"
#include "surfaces/dialogs/panels/zetainputsrcargpage.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include <QStackedWidget>
#include "drivers/devices/zetamanager.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/widgets/zslider.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using namespace showtest;

namespace {

class DeviceInput : public FixtureMedia
{
public:
    using FixtureMedia::FixtureMedia;
    void inOutRange(int &in, int &out) const override
    {
        in = 1;
        out = 2;
    }
};

class ZetaInputPage : public ZetaStageTest
{
protected:
    void SetUp() override
    {
        ZetaStageTest::SetUp();
        auto *program = new ZetaProgramItem(ZSafeObjectRegistry::createGuid(), "zeta");
        program->setData(ZProgramItem::makeProgramPack(program->guid(), "zeta", {ZSafeObjectRegistry::createGuid()}));
        container.programs().append(program);
        program->createProgCoreObj();
        program->open(ZStageManager::instance()->findStage(ZStageIds::ZetaOutputStage), true);
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_CaptureCard;
        info->name = "input";
        info->region = rectAt(0, 0, 1920, 1080);
        auto *input = new DeviceInput(std::move(info));
        media.append(input);
        file = place(program->getLayer(0), input, rectAt(10, 20, 300, 200));
        ASSERT_NE(file, nullptr);
        file->setSourceSize(1920, 1080);
        zvtest::changeRecord(file)->name = QStringLiteral("input");
        file->addEffectToFile(25, {{QStringLiteral("alpha"), 0.5f}});
        file->addEffectToFile(26, {{QStringLiteral("left"), 0.25f}, {QStringLiteral("mode"), 2}});
        QCoreApplication::sendPostedEvents();
        page = std::make_unique<ZetaInputSrcArgPage>();
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        ZetaStageTest::TearDown();
    }
    void select(ZProgramFileItemBase *item)
    {
        zmsg::post<ZMsg::EditFileSelected>(nullptr, item, false);
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
    int windowWrites()
    {
        settle();
        EXPECT_TRUE(device->waitIdle(5000));
        int count = 0;
        for (const std::string &call : device->state().calls)
            count += call.rfind("changeWindow", 0) == 0 ? 1 : 0;
        return count;
    }
    int windowIndex() const { return static_cast<ZetaProgramItem *>(file->program())->windowIndexOf(file); }
    float clipParam(const char *name)
    {
        return effectParamFloat(file->renderRect()->renderEffectObj(26)->getParams(), QLatin1String(name));
    }

    ZProgramFileItemBase *file = nullptr;
    std::unique_ptr<ZetaInputSrcArgPage> page;
};

} // namespace

TEST_F(ZetaInputPage, PixelModeShowsTheClipInPixelsOfTheSource)
{
    select(file);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->label_nameText->text(), QStringLiteral("input"));
    EXPECT_EQ(page->lineEdit_X->text(), QStringLiteral("10"));
    EXPECT_EQ(page->lineEdit_W->text(), QStringLiteral("300"));
    EXPECT_TRUE(page->radio_Pixel->isChecked());
    EXPECT_EQ(page->slider_Left->maximum(), 1920);
    EXPECT_EQ(page->slider_Top->maximum(), 1080);
    EXPECT_EQ(page->slider_Left->value(), 480);
    EXPECT_DOUBLE_EQ(page->spin_Left->value(), 480.0);
    EXPECT_EQ(page->slider_alpha->value(), 50);
    // Moving the slider stores the fraction of the width
    page->slider_Left->setValue(960);
    settle();
    EXPECT_FLOAT_EQ(clipParam("left"), 0.5f);
    EXPECT_EQ(page->spin_Left->value(), 960.0) << "the refresh after the change shows it";
}

TEST_F(ZetaInputPage, AClipWithoutModeShowsByPixelAndAnotherProgramsFileEmptiesThePage)
{
    RenderEffectParams params = file->renderRect()->renderEffectObj(26)->getParams();
    for (int i = params.size() - 1; i >= 0; --i)
        if (params.at(i).name == QLatin1String("mode"))
            params.removeAt(i);
    file->modifyEffectParams(26, params);
    select(file);
    EXPECT_TRUE(page->radio_Pixel->isChecked());
    EXPECT_EQ(page->slider_Left->maximum(), 1920);

    ZProgramItem *plain = makeProgram(QStringLiteral("plain"));
    plain->createProgCoreObj();
    plain->open(ZStageManager::instance()->findStage(ZStageIds::PreeditStage), true);
    ZProgramFileItemBase *other = place(plain->getLayer(0), makeMedia(MT_Video, "clip"));
    select(other);
    EXPECT_EQ(page->fileItem(), nullptr);
    EXPECT_FALSE(page->isEnabled());
    EXPECT_TRUE(page->lineEdit_X->text().isEmpty());
}

TEST_F(ZetaInputPage, TypedDigitsPlaceTheWindowOncePerKeystroke)
{
    select(file);
    page->lineEdit_X->clear();
    const int before = windowWrites();
    QTest::keyClicks(page->lineEdit_X, QStringLiteral("12"));
    EXPECT_EQ(windowWrites(), before + 2) << "one placement per keystroke";
    EXPECT_EQ(device->state().windows[0].at(windowIndex()).left, 12);
    EXPECT_DOUBLE_EQ(file->renderRect()->dstRect().pt[0].x, 12.0);
    EXPECT_DOUBLE_EQ(file->renderRect()->dstRect().pt[1].x, 312.0);
}

TEST_F(ZetaInputPage, AHeldSliderWritesTheDeviceOnceAtTheRelease)
{
    select(file);
    const int before = windowWrites();
    const QPoint middle = page->slider_alpha->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->slider_alpha, &press);
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_MousePressInZetaCanvas")));
    page->slider_alpha->setValue(20);
    page->slider_alpha->setValue(30);
    EXPECT_EQ(windowWrites(), before) << "no device write while held";
    QMouseEvent release(QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->slider_alpha, &release);
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_MousePressInZetaCanvas")));
    EXPECT_EQ(windowWrites(), before + 1);
    EXPECT_EQ(device->state().windows[0].at(windowIndex()).alpha, int(30 * 2.55));
    // Hiding the page while a slider is held lets the device be written again
    QCoreApplication::sendEvent(page->slider_alpha, &press);
    page->hide();
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_MousePressInZetaCanvas")));
}

TEST_F(ZetaInputPage, LostSignalAndLockRunTheirCommands)
{
    select(file);
    page->radio_stopLastFrame->click();
    settle();
    EXPECT_EQ(file->lostSignalState(), 1);
    EXPECT_TRUE(page->radio_stopLastFrame->isChecked());
    page->btn_Lock->click();
    settle();
    EXPECT_TRUE(file->isLocked());
    EXPECT_FALSE(page->frame_pos->isEnabled());
    EXPECT_TRUE(page->frame_name->isEnabled());
    EXPECT_EQ(page->btn_Lock->toolTip(), QString::fromUtf8("解锁"));
}

TEST_F(ZetaInputPage, WithoutItsEffectsTheFileGetsNoOtherFilesValues)
{
    select(file);
    ZetaProgramItem *program = static_cast<ZetaProgramItem *>(file->program());
    auto info = std::make_unique<st_MediaInfoStru>();
    info->type = MT_CaptureCard;
    info->name = "bare";
    auto *input = new DeviceInput(std::move(info));
    media.append(input);
    ZProgramFileItemBase *bare = place(program->getLayer(0), input, rectAt(0, 0, 50, 50));
    ASSERT_NE(bare, nullptr);
    select(bare);
    page->slider_alpha->setValue(77);
    page->slider_Left->setValue(5);
    settle();
    EXPECT_EQ(bare->renderRect()->renderEffectObj(25), nullptr);
    EXPECT_EQ(bare->renderRect()->renderEffectObj(26), nullptr);
    EXPECT_FLOAT_EQ(clipParam("left"), 0.25f) << "the first file kept its clip";
}

TEST_F(ZetaInputPage, TheQuickSettingsPanelShowsTheZetaPageForFilesOnTheZetaStages)
{
    ZProgFileQuickSettingDlg panel;
    QStackedWidget *stack = panel.settingStack();
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->widget(0), panel.fileArgPage());
    EXPECT_EQ(stack->widget(2), panel.zetaPage());
    select(file);
    EXPECT_EQ(stack->currentIndex(), 2);
    EXPECT_EQ(panel.zetaPage()->fileItem(), file);
    ZProgramItem *plain = makeProgram(QStringLiteral("plain"));
    plain->createProgCoreObj();
    plain->open(ZStageManager::instance()->findStage(ZStageIds::PreeditStage), true);
    ZProgramFileItemBase *other = place(plain->getLayer(0), makeMedia(MT_Video, "clip"));
    select(other);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(panel.fileArgPage()->fileItem(), other);
    zmsg::post<ZMsg::BackToFirstPage>(nullptr, 1, false);
    settle();
    EXPECT_EQ(stack->currentIndex(), 1);
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false);
    settle();
    EXPECT_EQ(stack->currentIndex(), 0);
}
