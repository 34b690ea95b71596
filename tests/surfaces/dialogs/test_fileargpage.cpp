// The program file property page on a real program file item drawn by the real video engine: the
// selection loads every control without a command, each edit runs its command once, the model's
// messages reload the page, and the engine shows the change.

#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <limits>
#include <memory>

#include "actions/media/cmdmediarename.h"
#include "zvchangerecord.h"
#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "model/show/zaudiomixermanager.h"
#include "surfaces/dialogs/panels/zbasesettingcommand.h"
#include "surfaces/audiopanels/zchanneltablewidget.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zfeathereffectpanelbody.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/media/st_mediainfostru.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvqueuedcommands.h"
#include "zvscriptedclient.h"
#include "base/core/zmessages.h"

using namespace rectstest;

namespace {

class FileArgPage : public RectsEngine
{
protected:
    // A group the test made, with the pre-plans it put in by hand (the library's item map does
    // not hold them, so its own removal would refuse the group and leave both to the next test)
    static void dropGroup(ZMediaGroup *group)
    {
        for (ZMediaNode *child : group->children()) {
            group->removeChild(child, false);
            delete child;
        }
        EXPECT_TRUE(ZMediaManager::instance()->deleteGroup(group));
    }

    void SetUp() override
    {
        RectsEngine::SetUp();
        rect = placeFileRect(picture, box(0, 0, 64, 64));
        file = placedFile();
        file->setSourceSize(64, 200);
        ZSDNetwork::instance()->setClient(&client);
        ZSDNetwork::instance()->setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
        page = std::make_unique<ZProgramFileArgPage>();
        page->resize(533, 900);
        page->show();
        f = page->form();
    }
    void TearDown() override
    {
        page.reset();
        QCoreApplication::sendPostedEvents();
        ZSDNetwork::instance()->setClient(nullptr);
        ZSDNetwork::instance()->setRole(0);
        RectsEngine::TearDown();
    }

    void select()
    {
        zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
        settle();
    }
    // Delivers the messages and the recorder's records of what ran.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
    // The commands of a type the manager ran (it forwards each to the recorder).
    int ran(int type)
    {
        settle();
        int count = 0;
        for (const ZvScriptedClient::Sent &sent : client.sent)
            count += sent.type == type ? 1 : 0;
        return count;
    }
    int redPixels() { return pixelsOf(view(canvas), 0xffff0000u); }

    ZvScriptedClient client;
    ZRenderRectBase *rect = nullptr;
    ZProgramFileItemBase *file = nullptr;
    std::unique_ptr<ZProgramFileArgPage> page;
    ZProgramFileArgPageForm *f = nullptr;
};

} // namespace

TEST_F(FileArgPage, SelectingLoadsEveryControlAndRunsNoCommand)
{
    st_ProgramFileInfoStru *record = zvtest::changeRecord(file);
    record->name = QStringLiteral("clip");
    record->fAlpha = 0.53f; // 0.53 x 100 is 52.99 in single precision
    record->iVolume = 40;
    record->fBright = 0.375f;
    record->clipMode = 1;
    record->clipUp = 50;
    rect->rotate(30.0f, false);
    select();
    EXPECT_EQ(page->fileItem(), file);
    EXPECT_EQ(f->label_mediaName->text(), QStringLiteral("clip"));
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("53"));
    EXPECT_EQ(f->slider_opacity->value(), 53);
    EXPECT_EQ(f->slider_volume->value(), 40);
    EXPECT_EQ(f->lineEdit_Volume->text(), QStringLiteral("40"));
    EXPECT_EQ(f->spin_L->value(), 37) << "37.5 is cut, not rounded";
    EXPECT_EQ(f->lineEdit_Width->text(), QStringLiteral("64"));
    EXPECT_EQ(f->lineEdit_Angle->text(), QStringLiteral("30"));
    EXPECT_TRUE(f->radio_Pixel->isChecked());
    EXPECT_EQ(f->slider_Top->maximum(), 200);
    EXPECT_EQ(f->slider_Top->value(), 50);
    EXPECT_FALSE(page->isUpdating());
    EXPECT_TRUE(client.sent.isEmpty()) << "loading ran a command";
    EXPECT_EQ(ran(516) + ran(510) + ran(514), 0);
}

TEST_F(FileArgPage, OpacityRunsOneBaseSettingPerValueAndTheEngineDrawsIt)
{
    select();
    EXPECT_EQ(redPixels(), 64 * 64);
    f->slider_opacity->setValue(50);
    EXPECT_EQ(ran(516), 1);
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("50"));
    EXPECT_FLOAT_EQ(file->fileInfo()->fAlpha, 0.5f);
    settle();
    EXPECT_EQ(f->slider_opacity->value(), 50);
    EXPECT_EQ(redPixels(), 0) << "half opacity shows no pure red";
    // Typing the value the slider already shows runs nothing
    client.sent.clear();
    f->lineEdit_Opacity->setText(QStringLiteral("50"));
    EXPECT_EQ(ran(516), 0);
    // The field takes 0 to 100 only
    f->lineEdit_Opacity->clear();
    QTest::keyClicks(f->lineEdit_Opacity, QStringLiteral("101"));
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("10"));
}

TEST_F(FileArgPage, AlphaAndMirrorSettingsFromElsewhereShowInTheirRows)
{
    select();
    client.sent.clear();
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.fAlpha = 0.3f;
    record.startAlpha = true;
    executeBaseSettingCommand(file->guid(), 0x10, record);
    settle();
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("30"));
    EXPECT_EQ(f->slider_opacity->value(), 30);
    EXPECT_TRUE(f->checkBox_fileAlpha->isChecked());
    // The same value again leaves the rows as they are
    executeBaseSettingCommand(file->guid(), 0x10, record);
    settle();
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("30"));
    // Another picture setting still reloads the picture rows
    record.hMirror = true;
    executeBaseSettingCommand(file->guid(), 0x8000, record);
    settle();
    EXPECT_TRUE(f->checkBox_H->isChecked());
    EXPECT_EQ(f->slider_opacity->value(), 30);
    // The three run here only: reloading ran none of its own
    EXPECT_EQ(ran(516), 3);
}

TEST_F(FileArgPage, TypedPositionMovesEveryCornerAndSizeKeepsTheFirstCorner)
{
    select();
    f->lineEdit_XAxis->clear();
    client.sent.clear();
    QTest::keyClicks(f->lineEdit_XAxis, QStringLiteral("12"));
    EXPECT_EQ(ran(510), 2) << "one placement per keystroke";
    const PointRect moved = rect->dstRect();
    EXPECT_DOUBLE_EQ(moved.pt[0].x, 12.0);
    EXPECT_DOUBLE_EQ(moved.pt[3].x, 76.0);
    EXPECT_DOUBLE_EQ(moved.pt[3].y, 64.0);
    settle();
    f->lineEdit_Width->selectAll();
    QTest::keyClicks(f->lineEdit_Width, QStringLiteral("100"));
    const PointRect sized = rect->dstRect();
    EXPECT_DOUBLE_EQ(sized.pt[0].x, 12.0);
    EXPECT_NEAR(sized.pt[1].x, 112.0, 1e-3);
    EXPECT_NEAR(sized.pt[2].y, 64.0, 1e-3);
    settle();
    EXPECT_EQ(f->lineEdit_Width->text(), QStringLiteral("100"));
}

TEST_F(FileArgPage, LimitsRefuseValuesOutOfRange)
{
    select();
    struct Case
    {
        QLineEdit *edit;
        QString typed;
        QString shown;
    };
    const Case cases[] = {{f->lineEdit_Width, QStringLiteral("50000"), QStringLiteral("5000")},
                          {f->lineEdit_Height, QStringLiteral("27905"), QStringLiteral("2790")},
                          {f->lineEdit_XAxis, QStringLiteral("49921"), QStringLiteral("4992")}};
    for (const Case &c : cases) {
        c.edit->clear();
        QTest::keyClicks(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.edit->objectName().toStdString();
    }
    f->frame_enableOutputPage->show();
    for (const QString &size : {QStringLiteral("5"), QStringLiteral("201")}) {
        QSignalSpy finished(f->lineEditPixSize, &QLineEdit::editingFinished);
        f->lineEditPixSize->setText(size);
        f->lineEditPixSize->setFocus();
        QTest::keyClick(f->lineEditPixSize, Qt::Key_Return);
        EXPECT_EQ(finished.count(), 0) << size.toStdString();
    }
}

TEST_F(FileArgPage, ClipModeSwitchKeepsThePixels)
{
    zvtest::changeRecord(file)->clipMode = 1;
    zvtest::changeRecord(file)->clipUp = 50;
    select();
    f->btn_FoldClip->click();
    f->radio_Rate->click();
    settle();
    EXPECT_EQ(file->fileInfo()->clipMode, 0);
    EXPECT_FLOAT_EQ(file->fileInfo()->clipUp, 50.0f) << "the last command carries the pixels";
    EXPECT_EQ(f->slider_Top->maximum(), 100);
    EXPECT_EQ(f->slider_Top->value(), 25);
    // A proportion step is a real factor of the height: 10 % of 200 is 20 pixels
    f->slider_Top->setValue(10);
    EXPECT_FLOAT_EQ(file->fileInfo()->clipUp, 20.0f);
}

TEST_F(FileArgPage, WholeRecordReloadsAllButEffectsAndDeletionClears)
{
    select();
    file->addEffectToFile(24, {});
    settle();
    ZEffectPanelBase *feather = page->panelOf(24);
    ASSERT_NE(feather, nullptr);
    zvtest::changeRecord(file)->iVolume = 70;
    zvtest::changeRecord(file)->name = QStringLiteral("renamed");
    // The effect changes in the model without its message: only its own bit reloads it
    RenderEffectParams params = rect->renderEffectObj(24)->getParams();
    setRenderEffectParamValue(params, QStringLiteral("feather"), 0.5f);
    rect->renderEffectObj(24)->setParams(params, true);
    auto *body = qobject_cast<ZFeatherEffectPanelBody *>(feather->body());
    ASSERT_NE(body, nullptr);
    const int before = body->form()->slider_Feather->value();
    zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(1) << 51, false);
    settle();
    EXPECT_EQ(f->slider_volume->value(), 70);
    EXPECT_EQ(f->label_mediaName->text(), QStringLiteral("renamed"));
    EXPECT_EQ(body->form()->slider_Feather->value(), before);
    // Feather's bit (kind 24: 0x2000000000 << 8) together with the whole record
    zmsg::post<ZMsg::ProgramFileChanged>(file, (qint64(0x2000000000) << 8) | (qint64(1) << 51), false);
    settle();
    EXPECT_EQ(body->form()->slider_Feather->value(), 50);

    f->slider_volume->setValue(20);
    f->lineEdit_Angle->setText(QStringLiteral("45"));
    f->lineEdit_page->setText(QStringLiteral("7"));
    EXPECT_EQ(ran(514), 1);
    zmsg::post<ZMsg::FileDeleted>(file, file, false);
    settle();
    EXPECT_EQ(page->fileItem(), nullptr);
    // Nothing selected (a click elsewhere): the page is covered with words saying where its
    // settings come from, not left blank
    page->show();
    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(nullptr), false);
    settle();
    ASSERT_TRUE(page->coverLabel()->isVisible());
    EXPECT_TRUE(page->coverLabel()->text().contains(QStringLiteral("画布"))) << qPrintable(page->coverLabel()->text());
    EXPECT_EQ(f->slider_volume->value(), 100);
    EXPECT_EQ(f->lineEdit_Angle->text(), QStringLiteral("0"));
    EXPECT_EQ(f->lineEdit_page->text(), QStringLiteral("1"));
}

TEST_F(FileArgPage, VolumeRunsOneSetVolumeAndMuteItsOwnCommand)
{
    zvtest::changeRecord(file)->type = 1;
    select();
    f->slider_volume->setValue(40);
    EXPECT_EQ(f->lineEdit_Volume->text(), QStringLiteral("40"));
    EXPECT_EQ(ran(514), 1);
    f->btnVolumCtrl->click();
    EXPECT_EQ(ran(515), 1);
}

TEST_F(FileArgPage, TimeCutRefusesAnEndNotAfterTheStartOrPastTheDuration)
{
    st_ProgramFileInfoStru *record = zvtest::changeRecord(file);
    record->type = 1;
    record->enableTimeCut = true;
    record->starttime = 1000;
    record->endtime = 5000;
    select();
    ASSERT_TRUE(f->checkBox_enableTimeCut->isChecked());
    const auto editEnd = [this](const QTime &end) {
        f->timeEdit_PlayEnd->setTime(end);
        emit f->timeEdit_PlayEnd->editingFinished();
    };
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    editEnd(QTime(0, 0, 1));
    EXPECT_TRUE(seen.contains(QString::fromUtf8("结束时间不能小于等于开始时间！"))) << seen.join('|').toStdString();
    EXPECT_EQ(f->timeEdit_PlayEnd->time(), QTime(0, 0, 5));
    EXPECT_EQ(f->timeEdit_PlayPos->time(), QTime(0, 0, 1));
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    editEnd(QTime(0, 2, 0)); // the media lasts 60 s
    EXPECT_TRUE(seen.contains(QString::fromUtf8("结束时间不能大于媒体时长！"))) << seen.join('|').toStdString();
    EXPECT_EQ(f->timeEdit_PlayEnd->time(), QTime(0, 0, 5));
    EXPECT_EQ(ran(516), 0);
    editEnd(QTime(0, 0, 8));
    EXPECT_EQ(ran(516), 1);
    EXPECT_EQ(record->endtime, 8000);
}

TEST_F(FileArgPage, PlayAndEndModesFollowTheTypeRules)
{
    zvtest::changeRecord(file)->type = MT_Picture;
    select();
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    f->cmbPlayMode->setCurrentIndex(2);
    EXPECT_TRUE(seen.contains(QString::fromUtf8("该类型不支持设置播放次数！")));
    EXPECT_EQ(f->cmbPlayMode->currentIndex(), 0);
    EXPECT_EQ(ran(516), 0);
    // Switching to the next pre-plan at the end: a picture in loop mode plays one minute
    f->cmbEndMode->setCurrentIndex(2);
    EXPECT_EQ(ran(516), 1);
    EXPECT_EQ(file->playMode(), 1);
    EXPECT_EQ(file->fileInfo()->playtime, 60000);
    // The jump list starts with the empty entry
    EXPECT_GE(f->cmbPreplanList->count(), 1);
    EXPECT_TRUE(f->cmbPreplanList->itemText(0).isEmpty());
}

TEST_F(FileArgPage, PicturesShowNoSoundRowsAndSilentFilesRefuseTheMapping)
{
    zvtest::changeRecord(file)->type = MT_Picture;
    select();
    EXPECT_TRUE(f->frame_channelMapping->isHidden());
    zvtest::changeRecord(file)->type = 1;
    zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(0x1000), false);
    settle();
    EXPECT_FALSE(f->frame_channelMapping->isHidden());
    EXPECT_TRUE(f->frame_soundCard->isHidden()) << "folded at first";
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    f->btnSoundChannelSet->click();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("当前文件无音轨信息，不支持设置"))) << seen.join('|').toStdString();
    EXPECT_EQ(ran(516), 0);
}

TEST_F(FileArgPage, LockedFilesDisableTheRowsAndTheLockRunsItsCommand)
{
    select();
    f->btn_Lock->click();
    EXPECT_EQ(ran(527), 1);
    settle();
    EXPECT_TRUE(file->isLocked());
    EXPECT_FALSE(f->frame_position->isEnabled());
    EXPECT_EQ(f->btn_Lock->toolTip(), QString::fromUtf8("解锁"));
    EXPECT_TRUE(f->frame_name->isEnabled());
}

TEST_F(FileArgPage, TheWheelOverAnUnfocusedBoxScrollsThePage)
{
    select();
    page->resize(533, 300);
    f->btnBaseGroup->setChecked(false);
    settle();
    QScrollBar *bar = f->scrollArea->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    const int count = f->spinBox_startPage->value();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f->cmbEndMode, &wheel);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(f->spinBox_startPage->value(), count);
    EXPECT_EQ(ran(516), 0);
}

TEST_F(FileArgPage, FeatherPanelWritesThroughTheFileAndLoadsRounded)
{
    select();
    file->addEffectToFile(24, {});
    settle();
    ZEffectPanelBase *panel = page->panelOf(24);
    ASSERT_NE(panel, nullptr);
    auto *body = qobject_cast<ZFeatherEffectPanelBody *>(panel->body());
    ASSERT_NE(body, nullptr);
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->form()->slider_Feather->setValue(37);
    EXPECT_EQ(changes.count(), 1);
    const RenderEffectParams stored = rect->renderEffectObj(24)->getParams();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.at(0).value.userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(effectParamFloat(stored, QStringLiteral("feather")), 0.37f);
    settle();
    EXPECT_EQ(body->form()->spin_Feather->value(), 37) << "the reload shows it";

    struct Case
    {
        RenderEffectParams params;
        int shown;
    };
    const Case cases[] = {{{RenderEffectParam(QStringLiteral("feather"), 3, 0.125f)}, 13},
                          {{RenderEffectParam(QStringLiteral("feather"), 3, 1.5f)}, 100},
                          {{}, 0}};
    changes.clear();
    for (const Case &c : cases) {
        body->loadParams(c.params);
        EXPECT_EQ(body->form()->slider_Feather->value(), c.shown);
        EXPECT_EQ(body->form()->spin_Feather->value(), c.shown);
    }
    EXPECT_EQ(changes.count(), 0) << "a load announces nothing";
    // Unbound, the controls change nothing
    panel->setFileItem(nullptr);
    const RenderEffectParams before = body->paramsOf();
    body->form()->spin_Feather->setValue(80);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(body->paramsOf() == before);
}

TEST_F(FileArgPage, EffectPanelsComeInCallOrderAndRemovalHidesThem)
{
    select();
    file->addEffectToFile(24, {});
    file->addEffectToFile(RET_AdjustRGB, {});
    settle();
    ZEffectPanelBase *feather = page->panelOf(24);
    ZEffectPanelBase *rgb = page->panelOf(RET_AdjustRGB);
    ASSERT_TRUE(feather && rgb);
    EXPECT_LT(f->layout_EffectGroup->indexOf(feather), f->layout_EffectGroup->indexOf(rgb));
    file->removeFileEffect(24);
    settle();
    EXPECT_TRUE(feather->isHidden());
    EXPECT_EQ(feather->fileItem(), nullptr);
    EXPECT_FALSE(rgb->isHidden());
}

TEST_F(FileArgPage, AGoneFileChangesNothingAndTheProjectsCloseClears)
{
    select();
    auto *gone = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), file->mediaItem());
    delete gone;
    zmsg::post<ZMsg::EditFileSelected>(nullptr, gone, false);
    settle();
    EXPECT_EQ(page->fileItem(), file);
    // Still subscribed to the shown file
    zvtest::changeRecord(file)->iVolume = 30;
    zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(0x1000), false);
    settle();
    EXPECT_EQ(f->slider_volume->value(), 30);
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false);
    settle();
    EXPECT_EQ(page->fileItem(), nullptr);
    EXPECT_EQ(f->slider_volume->value(), 100);
    EXPECT_EQ(f->lineEdit_XAxis->text(), QStringLiteral("0"));
}

TEST_F(FileArgPage, AnUnreadableOpacityShowsTheMinimumAndALoopingVideoEndsAfterOnePlay)
{
    st_ProgramFileInfoStru *record = zvtest::changeRecord(file);
    record->fAlpha = std::numeric_limits<float>::quiet_NaN();
    record->type = MT_Video;
    record->playMode = 0;
    record->endMode = 4;
    select();
    EXPECT_EQ(f->slider_opacity->value(), 0);
    EXPECT_EQ(f->lineEdit_Opacity->text(), QStringLiteral("0"));
    EXPECT_EQ(f->cmbEndMode->currentIndex(), 4);
    f->cmbEndMode->setCurrentIndex(2);
    EXPECT_EQ(ran(516), 1);
    EXPECT_EQ(file->playMode(), 2);
    EXPECT_EQ(file->playCount(), 1);
    EXPECT_EQ(file->endMode(), 2);
}

TEST_F(FileArgPage, ALockedFileDisablesItsEffectPanels)
{
    select();
    file->addEffectToFile(24, {});
    settle();
    ASSERT_NE(page->panelOf(24), nullptr);
    EXPECT_TRUE(page->panelOf(24)->isEnabled());
    f->btn_Lock->click();
    settle();
    EXPECT_FALSE(page->panelOf(24)->isEnabled());
    f->btn_Lock->click();
    settle();
    EXPECT_TRUE(page->panelOf(24)->isEnabled());
}

TEST_F(FileArgPage, TheJumpListNamesEachPrePlanByGroupAndTheChoiceIsTheFilesNextResource)
{
    ZMediaManager *library = ZMediaManager::instance();
    library->createDefaultGroups(false);
    ZMediaGroup *top = library->topGroup(8);
    ASSERT_NE(top, nullptr);
    ZMediaGroup *group = library->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("晚会"), 8, top, -1, true, true);
    ASSERT_NE(group, nullptr);
    for (const QString &name : {QStringLiteral("开场"), QStringLiteral("颁奖")}) {
        auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), name, group, 0);
        group->addChild(preplan, -1, false);
    }
    const auto preplans = library->prePlanGroups();
    ASSERT_EQ(preplans.size(), 2);
    EXPECT_EQ(preplans.first().first, QString::fromUtf8("晚会-开场"));
    zvtest::changeRecord(file)->type = MT_Video;
    zvtest::changeRecord(file)->playMode = 2;
    zvtest::changeRecord(file)->endMode = 3;
    select();
    ASSERT_EQ(f->cmbPreplanList->count(), preplans.size() + 1);
    EXPECT_TRUE(f->cmbPreplanList->itemText(0).isEmpty());
    const QString id = preplans.first().second->info().resourceid;
    EXPECT_EQ(f->cmbPreplanList->itemText(1), preplans.first().first);
    EXPECT_EQ(f->cmbPreplanList->itemData(1).toString(), id);
    EXPECT_TRUE(preplans.first().first.contains(QLatin1Char('-')));
    EXPECT_FALSE(f->cmbPreplanList->isHidden()) << "end mode 3 shows the list";
    f->cmbPreplanList->setCurrentIndex(1);
    EXPECT_EQ(ran(516), 1);
    EXPECT_EQ(file->nextPlayResource(), id);
    // A refill keeps the shown entry
    f->cmbPreplanList->showPopup();
    f->cmbPreplanList->hidePopup();
    EXPECT_EQ(f->cmbPreplanList->currentIndex(), 1);
    zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(1) << 51, false);
    settle();
    EXPECT_EQ(f->cmbPreplanList->currentIndex(), 1);
    dropGroup(group);
}

// The page hears the library's own news of a rename (1605, the item as a raw pointer) and of
// pre-plans moved by group name (1706, a signal): the media name, its tool tip and the jump target's
// entry follow
TEST_F(FileArgPage, RenamesAndPrePlansMovedToAnotherGroupShowOnThePage)
{
    ZMediaManager *library = ZMediaManager::instance();
    library->createDefaultGroups(false);
    ZMediaGroup *top = library->topGroup(8);
    ASSERT_NE(top, nullptr);
    const auto makeGroup = [&](const QString &name) {
        return library->createGroup(ZSafeObjectRegistry::createGuid(), name, 8, top, -1, true, true);
    };
    ZMediaGroup *evening = makeGroup(QStringLiteral("晚会"));
    ZMediaGroup *encore = makeGroup(QStringLiteral("返场"));
    ASSERT_TRUE(evening && encore);
    auto *opening = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), QStringLiteral("开场"),
                                          evening, 0);
    evening->addChild(opening, -1, false);
    zvtest::changeRecord(file)->type = MT_Video;
    zvtest::changeRecord(file)->playMode = 2;
    zvtest::changeRecord(file)->endMode = 3;
    zvtest::changeRecord(file)->nextPlayResourceId = opening->info().resourceid;
    select();
    ASSERT_EQ(f->cmbPreplanList->currentText(), QStringLiteral("晚会-开场"));

    // The file's media renamed in the library
    file->mediaItem()->rename(QStringLiteral("新片名"), true);
    EXPECT_EQ(f->label_mediaName->text(), QStringLiteral("新片名"));
    EXPECT_EQ(f->label_mediaName->toolTip(), QStringLiteral("新片名"));

    // The jump target renamed by the library's rename command
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Rename(opening->guid(), QStringLiteral("序曲"))));
    settle();
    EXPECT_EQ(f->cmbPreplanList->currentText(), QStringLiteral("晚会-序曲"));
    EXPECT_EQ(f->label_mediaName->text(), QStringLiteral("新片名")) << "another item's name is not the media's";

    // The jump target moved into another group by the pre-plan group panel
    ZPrePlanGroupWidget groups;
    groups.movePrePlanToGroup(opening, {opening}, QStringLiteral("返场"));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_EQ(opening->parentGroup(), encore);
    const QString moved = QStringLiteral("返场-序曲");
    EXPECT_TRUE(zvtest::waitUntil([&] { return f->cmbPreplanList->currentText() == moved; }, 5000))
        << qPrintable(f->cmbPreplanList->currentText());
    EXPECT_EQ(f->cmbPreplanList->currentData().toString(), opening->info().resourceid);
    dropGroup(encore);
    dropGroup(evening);
}

TEST_F(FileArgPage, RotationAspectAndMirrorRunTheirCommands)
{
    select();
    f->lineEdit_Angle->setText(QStringLiteral("90"));
    EXPECT_EQ(ran(510), 1);
    EXPECT_FLOAT_EQ(rect->angle(), 90.0f);
    f->btnRestoreRotate->click();
    EXPECT_EQ(ran(510), 2);
    EXPECT_FLOAT_EQ(rect->angle(), 0.0f);
    EXPECT_TRUE(f->Chk_transparent->isHidden());
    f->Chk_keepAspect->click();
    EXPECT_FALSE(f->Chk_transparent->isHidden()) << "keeping the aspect offers the transparent margins";
    EXPECT_EQ(ran(516), 1);
    EXPECT_TRUE(file->isKeepAspect());
    f->btn_FoldMirror->click();
    f->checkBox_H->click();
    EXPECT_EQ(ran(516), 2);
    EXPECT_TRUE(file->fileInfo()->hMirror);
    f->btn_RestoreMirror->click();
    EXPECT_EQ(ran(516), 3) << "only the checked box is restored";
    EXPECT_FALSE(file->fileInfo()->hMirror);
}

TEST_F(FileArgPage, TypedPagesStayInsideTheDocumentAndAnEmptyDocumentGetsNoPageCommand)
{
    auto info = std::make_unique<st_MediaInfoStru>();
    info->type = MT_PDF;
    info->name = QStringLiteral("slides");
    // The library owns the registered document
    auto *document = new ZOfficeMedia(std::move(info));
    document->setPageCount(5);
    ASSERT_TRUE(ZMediaManager::instance()->registerCreatedItem(document));
    auto office = std::make_unique<ZProgramOfficeFileItem>(ZSafeObjectRegistry::createGuid(), document);
    zvtest::changeRecord(office.get())->type = MT_PDF;
    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(office.get()), false);
    settle();
    ASSERT_EQ(page->fileItem(), office.get());
    EXPECT_FALSE(f->frame_pageTurning->isHidden());
    EXPECT_FALSE(f->frame_startPage->isHidden());
    struct Case
    {
        QString typed;
        QString shown;
    };
    for (const Case &c : {Case{QStringLiteral("0"), QStringLiteral("1")}, Case{QStringLiteral("9"), QStringLiteral("5")}}) {
        client.sent.clear();
        f->lineEdit_page->setText(c.typed);
        emit f->lineEdit_page->editingFinished();
        EXPECT_EQ(f->lineEdit_page->text(), c.shown);
        ASSERT_EQ(ran(242), 1) << c.typed.toStdString();
    }
    document->setPageCount(0);
    client.sent.clear();
    f->lineEdit_page->setText(QStringLiteral("3"));
    emit f->lineEdit_page->editingFinished();
    EXPECT_EQ(ran(242), 0);
    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(nullptr), false);
    settle();
    office.reset();
}

TEST_F(FileArgPage, TheChannelMappingAsksForACardAndRunsOnlyAfterOk)
{
    zvtest::changeRecord(file)->type = MT_Video;
    file->mediaItem()->info().iSoundChannelNum = 2;
    select();
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("SoundCard1Index"), -100);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    f->btnSoundChannelSet->click();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("未设置声卡，请在“系统设置-音频”中完成"))) << seen.join('|').toStdString();
    EXPECT_EQ(ran(516), 0);
    config->setConfigValue(QStringLiteral("SoundCard1Index"), 0);
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Cancel);
    f->btnSoundChannelSet->click();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("声道映射"))) << seen.join('|').toStdString();
    EXPECT_EQ(ran(516), 0) << "cancelled";
    // The dialog's grid: a click on cell (source 1, output 2) ticks it, Ok applies the routing
    int rows = 0;
    int columns = 0;
    QBitArray ticked;
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        ZChannelTableWidget *grid = frame ? frame->findChild<ZChannelTableWidget *>() : nullptr;
        if (!grid)
            return;
        timer->stop();
        timer->deleteLater();
        rows = grid->rows();
        columns = grid->columns();
        if (rows >= 1 && columns >= 2)
            QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(0, 1));
        ticked = grid->channels();
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer->start();
    f->btnSoundChannelSet->click();
    EXPECT_EQ(rows, 2) << "the media's two channels";
    EXPECT_EQ(columns, ZAudioMixerManager::instance()->soundCardChannelCount(0)) << "the card's outputs";
    ASSERT_GE(columns, 2);
    EXPECT_TRUE(ticked.testBit(1));
    EXPECT_EQ(ran(516), 1);
    settle();
    EXPECT_TRUE(file->soundChannels().testBit(1)) << "source 1 plays on output 2";
    file->mediaItem()->info().iSoundChannelNum = 0;
}

// The cut's start and end take keys as the spin boxes beside them do: Up and Down step the
// section under the cursor, Backspace clears it, digits fill it, Return sets the file's cut
TEST_F(FileArgPage, TheCutTimesTakeTheArrowKeysBackspaceAndTypedDigits)
{
    st_ProgramFileInfoStru *record = zvtest::changeRecord(file);
    record->type = 1;
    record->enableTimeCut = true;
    record->starttime = 1000;
    record->endtime = 5000;
    select();
    const struct
    {
        QTimeEdit *edit;
        Qt::Key step;
        QTime stepped;
        const char *typed;
        qint64 set;
        qint64 st_ProgramFileInfoStru::*field;
    } cases[] = {{f->timeEdit_PlayPos, Qt::Key_Up, QTime(0, 0, 2), "3", 3000, &st_ProgramFileInfoStru::starttime},
                 {f->timeEdit_PlayEnd, Qt::Key_Down, QTime(0, 0, 4), "7", 7000, &st_ProgramFileInfoStru::endtime}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->setFocus();
        c.edit->setCurrentSection(QDateTimeEdit::SecondSection);
        QTest::keyClick(c.edit, c.step);
        EXPECT_EQ(c.edit->time(), c.stepped);
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        EXPECT_EQ(c.edit->text(), QStringLiteral("00:00::000")) << "the stepped section cleared";
        QTest::keyClicks(c.edit, QLatin1String(c.typed));
        QTest::keyClick(c.edit, Qt::Key_Return);
        EXPECT_EQ(c.edit->time(), QTime(0, 0, 0).addMSecs(int(c.set)));
        EXPECT_EQ(record->*c.field, c.set);
    }
}
