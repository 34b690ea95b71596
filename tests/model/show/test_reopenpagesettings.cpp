// Every row of the program file page set on a live file, then the show saved and reopened through
// the launcher's program container, its pre-plan called onto the pre-edit stage and the pre-edit
// cut to the output: each file built from the record shows and sounds as the live file did (its
// rectangle and its engine object, not its record), and the page's next change acts on it.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <functional>

#include "reopenfixture.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zcommandmanager.h"
#include "actions/user/zpreplanflows.h"
#include "actions/user/zprogramflows.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/show/zswitchdetector.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "platform/zconfig/zconfiger.h"
#include "zvqueuedcommands.h"
#include "base/core/zmessages.h"
#include "zvtestenv.h"

using namespace showtest;

namespace {

using Form = ZProgramFileArgPageForm;
using File = ZProgramFileItemBase;

QString flag(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// What plays a file: its rectangle, its engine object, the engine's render item and the calls
// the engine was given.
struct Seen
{
    ZRenderRectBase *rect = nullptr;
    recording::File *engine = nullptr;
    const recording::RenderItem *item = nullptr;
    const recording::Log *log = nullptr;
    // The file item, for what the show reads of its record when it runs (a pre-plan call's
    // continue-progress step)
    const ZProgramFileItemBase *file = nullptr;
    const recording::Mixer *mixer = nullptr;

    // The engine's sound device the mixer binds the engine object's sound to, and the channel routes
    QString boundDevice() const
    {
        if (!engine || !mixer)
            return QStringLiteral("no engine file");
        const QString name = recording::nameOf(engine);
        if (!mixer->boundDevice.contains(name))
            return QStringLiteral("never bound");
        return QStringLiteral("device %1, routes %2").arg(mixer->boundDevice.value(name)).arg(mixer->routes.value(name));
    }


    // The last call of the operation the render item was given.
    QString lastCall(const QString &operation) const
    {
        if (!item)
            return QStringLiteral("no render item");
        const QStringList calls = log->callsOf(item->name).filter(QLatin1Char('.') + operation + QLatin1Char('('));
        return calls.isEmpty() ? QStringLiteral("never given") : calls.last().section(QLatin1Char('.'), -1);
    }
    QString onRect(const std::function<QString(ZRenderRectBase *)> &read) const
    {
        return rect ? read(rect) : QStringLiteral("no rectangle");
    }
    QString onEngine(const std::function<QString(recording::File *)> &read) const
    {
        return engine ? read(engine) : QStringLiteral("no engine file");
    }
};

// One row of the page: what the operator does on it, and what of the file's rectangle or engine
// object shows it.
struct Row
{
    const char *field;
    std::function<void(Form &)> set;
    std::function<QString(const Seen &)> shown;
    // Read from the engine object's sound, which a pre-edit program leaves alone
    bool sound = false;
};

QString number(double value)
{
    return QString::number(value);
}

// A line edit of the page typed into, as the operator does
void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

QString playOf(const ZRenderRectBase *rect, int ZPlayProperty::*field)
{
    return QString::number(rect->playProperty().*field);
}

const QList<Row> &pageRows()
{
    static const QList<Row> rows = {
        {"keep aspect", [](Form &f) { f.Chk_keepAspect->click(); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return flag(r->isKeepAspect()); }) + QLatin1Char(' ')
                    + s.lastCall(QStringLiteral("SetRatioEnabled"));
         }},
        {"transparent", [](Form &f) { f.Chk_transparent->click(); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return flag(r->isRatioTransparent()); }) + QLatin1Char(' ')
                    + s.lastCall(QStringLiteral("SetRatioEnabled"));
         }},
        {"alpha channel", [](Form &f) { f.checkBox_fileAlpha->click(); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return flag(r->isAlphaChannelEnabled()); }) + QLatin1Char(' ')
                    + s.lastCall(QStringLiteral("SetAlphaChannelEnabled"));
         }},
        {"Y/C stretch", [](Form &f) { f.checkBox_YC->click(); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return flag(r->isYCStretch()); }) + QLatin1Char(' ')
                    + s.lastCall(QStringLiteral("SetYCStretch"));
         }},
        {"opacity", [](Form &f) { f.slider_opacity->setValue(45); },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().alpha); }); }},
        {"brightness", [](Form &f) { f.slider_L->setValue(30); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().brightness); });
         }},
        {"contrast", [](Form &f) { f.slider_DB->setValue(-20); },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().contrast); }); }},
        {"saturation", [](Form &f) { f.slider_BH->setValue(15); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().saturation); });
         }},
        {"clip top", [](Form &f) { f.slider_Top->setValue(10); },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().clipTop); }); }},
        {"clip right", [](Form &f) { f.slider_Right->setValue(20); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().clipRight); });
         }},
        {"clip bottom", [](Form &f) { f.slider_Bottom->setValue(30); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().clipBottom); });
         }},
        {"clip left", [](Form &f) { f.slider_Left->setValue(25); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().clipLeft); });
         }},
        // By pixels the sliders' values are the clips themselves
        {"clip mode", [](Form &f) {
             f.radio_Pixel->click();
             f.slider_Top->setValue(7);
         },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return number(r->videoProperty().clipTop); }); }},
        {"clip stretch", [](Form &f) { f.btnCutStretch->click(); },
         [](const Seen &s) { return s.lastCall(QStringLiteral("SetClipStretch")); }},
        {"horizontal mirror", [](Form &f) { f.checkBox_H->click(); },
         [](const Seen &s) { return s.lastCall(QStringLiteral("SetHorMirror")); }},
        {"vertical mirror", [](Form &f) { f.checkBox_V->click(); },
         [](const Seen &s) { return s.lastCall(QStringLiteral("SetVerMirror")); }},
        {"time cut", [](Form &f) { f.checkBox_enableTimeCut->click(); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) {
                 const ZPlayProperty play = r->playProperty();
                 return QStringLiteral("%1 %2-%3").arg(flag(play.cutEnabled != 0)).arg(play.cutStart).arg(play.cutEnd);
             });
         }},
        {"play mode", [](Form &f) { f.cmbPlayMode->setCurrentIndex(2); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return playOf(r, &ZPlayProperty::playMode); });
         }},
        {"play count", [](Form &f) {
             f.spinBox_playCount->setValue(3);
             emit f.spinBox_playCount->editingFinished();
         },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return QString::number(r->playProperty().playCount); });
         }},
        {"end mode", [](Form &f) { f.cmbEndMode->setCurrentIndex(1); },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) { return playOf(r, &ZPlayProperty::holdAtEnd); });
         }},
        // An end mode that jumps at the end: the end action armed (with the target chosen, none
        // here: the library has no pre-plan group)
        {"end jump", [](Form &f) { f.cmbEndMode->setCurrentIndex(3); },
         [](const Seen &s) {
             if (!s.file)
                 return QStringLiteral("no file");
             return QStringLiteral("%1 %2 %3")
                 .arg(s.file->endMode())
                 .arg(flag(s.file->hasStateHandler(PS_PLAY_COMPLETE)))
                 .arg(s.file->nextPlayResource());
         }},
        // A pre-plan call reads it from the record of the file it leaves
        {"continue progress", [](Form &f) { f.checkBox_playFromBeginWhenSwitch->click(); },
         [](const Seen &s) { return s.file ? flag(s.file->fileInfo()->continueProgress) : QStringLiteral("no file"); }},
        {"position", [](Form &f) {
             type(f.lineEdit_XAxis, QStringLiteral("12"));
             type(f.lineEdit_YAxis, QStringLiteral("34"));
         },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) {
                 return QStringLiteral("%1,%2").arg(r->dstRect().pt[0].x).arg(r->dstRect().pt[0].y);
             });
         }},
        {"size", [](Form &f) {
             type(f.lineEdit_Width, QStringLiteral("300"));
             type(f.lineEdit_Height, QStringLiteral("170"));
         },
         [](const Seen &s) {
             return s.onRect([](ZRenderRectBase *r) {
                 // The sides from the first corner, whatever the turn
                 const PointD *c = r->dstRect().pt;
                 const double width = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
                 const double height = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
                 return QStringLiteral("%1x%2").arg(qRound(width)).arg(qRound(height));
             });
         }},
        // A quarter turn keeps the corners on whole pixels, the form the record stores
        {"rotation", [](Form &f) { type(f.lineEdit_Angle, QStringLiteral("90")); },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return number(r->angle()); }); }},
        // The second card is the engine's device 7 (the fixture's settings)
        {"sound card", [](Form &f) { f.cmbSoundCard->setCurrentIndex(1); },
         [](const Seen &s) { return s.boundDevice(); }, true},
        {"volume", [](Form &f) { f.slider_volume->setValue(40); },
         [](const Seen &s) { return s.onEngine([](recording::File *e) { return QString::number(e->volume); }); }, true},
        {"mute", [](Form &f) { f.btnVolumCtrl->click(); },
         [](const Seen &s) { return s.onEngine([](recording::File *e) { return flag(e->audio); }); }, true},
        // Last: a locked file's page takes no more changes
        {"lock", [](Form &f) { f.btn_Lock->click(); },
         [](const Seen &s) { return s.onRect([](ZRenderRectBase *r) { return flag(r->isLocked()); }); }},
    };
    return rows;
}

} // namespace

class ReopenedPageSettings : public ReopenFixture
{
protected:
    void SetUp() override
    {
        ReopenFixture::SetUp();
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue("RT_BlackOutput", false);
        // Two sound cards: the engine's devices 3 (stereo, the first) and 7 (eight channels)
        config->setConfigValue("SoundCard1Index", 3);
        config->setConfigValue("SoundCard2Index", 7);
        engine->mixer.deviceChannels = {2, 2, 2, 2, 2, 2, 2, 8};
        page = std::make_unique<ZProgramFileArgPage>();
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        QCoreApplication::sendPostedEvents();
        zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
        ReopenFixture::TearDown();
    }

    // The file chosen on the canvas: the page shows it.
    void select(File *file)
    {
        zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        ASSERT_EQ(page->fileItem(), file);
    }
    Seen seen(File *file) const
    {
        return Seen{file ? file->renderRect() : nullptr, fileOf(file), itemOf(file), &log, file, &engine->mixer};
    }
    // What plays of each row, the sound rows left out when asked.
    QStringList shown(File *file, bool withSound = true) const
    {
        QStringList lines;
        for (const Row &row : pageRows()) {
            if (row.sound && !withSound)
                continue;
            lines << QStringLiteral("%1: %2").arg(QLatin1String(row.field), row.shown(seen(file)));
        }
        return lines;
    }
    // The first program's one file on the stage, once the stage shows it.
    File *fileOn(ZStageItem *stage, ZProgramItem *other = nullptr)
    {
        File *found = nullptr;
        zvtest::waitUntil(
            [&] {
                ZProgramItem *program = stage->firstProgram();
                if (!program || program == other || program->getAllFiles(-1).size() != 1)
                    return false;
                found = program->getAllFiles(-1).first();
                return true;
            },
            10000);
        return found;
    }
    // The page's next change: the lock off, the volume back to 100 and the sound on.
    void changeAgain(File *file)
    {
        select(file);
        Form &f = *page->form();
        f.btn_Lock->click();
        f.slider_volume->setValue(100);
        f.btnVolumCtrl->click();
    }

    // A ten-page slide deck in the library, shown at its first page.
    ZOfficeMedia *makeDeck()
    {
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_PPT;
        info->name = QStringLiteral("deck");
        info->path = QStringLiteral("/media/deck");
        info->width = 640;
        info->height = 360;
        info->aspect = 1.0f;
        info->region = rectAt(0, 0, 640, 360);
        auto *deck = new ZOfficeMedia(std::move(info));
        media.append(deck);
        ZMediaManager::instance()->registerCreatedItem(deck);
        deck->setPageCount(10);
        deck->setCurrentPageIndex(0);
        return deck;
    }

    std::unique_ptr<ZProgramFileArgPage> page;
};

TEST_F(ReopenedPageSettings, EveryRowOfThePageReachesTheRectangleAndTheEngineOnEveryRoadAndTheNextChangeActs)
{
    makeShow({});
    ASSERT_TRUE(openFirst());
    // The engine reports each object opened, as it does: the sound routing is bound then
    reportFileOpens();
    File *live = fileOn(output);
    ASSERT_NE(live, nullptr);
    select(live);
    for (const Row &row : pageRows()) {
        const QString before = row.shown(seen(live));
        row.set(*page->form());
        QCoreApplication::sendPostedEvents();
        EXPECT_NE(row.shown(seen(live)), before) << row.field << ": the page's own command changes the live file";
    }
    const QStringList expected = shown(live);
    const QStringList expectedPicture = shown(live, false);
    const QString path = save();

    // A reopened show
    File *reopened = reopen(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(shown(reopened), expected) << "reopened";
    changeAgain(reopened);
    EXPECT_EQ(fileOf(reopened)->volume, 100) << "reopened: the volume back to 100 reaches the engine";
    EXPECT_EQ(reopened->fileInfo()->iVolume, 100.0f) << "and the record saved next";
    EXPECT_TRUE(fileOf(reopened)->audio) << "reopened: the sound on again";
    EXPECT_FALSE(reopened->renderRect()->isLocked()) << "reopened: unlocked";

    // The saved pre-plan called onto the pre-edit stage (nothing on the output shares its objects)
    ASSERT_NE(reopen(path), nullptr);
    closePrograms();
    ZPrePlanFlows::openPrePlan(first, preedit, 2, false);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    File *edited = fileOn(preedit);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(shown(edited, false), expectedPicture) << "called onto the pre-edit";
    EXPECT_EQ(edited->volume(), 40) << "the pre-edit file takes its volume";
    EXPECT_EQ(fileOf(edited)->volume, 100) << "and keeps it off the engine";
    EXPECT_FALSE(edited->isAudioEnabled());

    // The pre-edit cut to the output
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    ZProgramFlows::outputPreedit();
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    File *cut = fileOn(output);
    ASSERT_NE(cut, nullptr);
    EXPECT_NE(cut, edited);
    EXPECT_EQ(shown(cut), expected) << "cut from the pre-edit to the output";
    changeAgain(cut);
    EXPECT_EQ(fileOf(cut)->volume, 100) << "output: the volume back to 100 reaches the engine";
    EXPECT_TRUE(fileOf(cut)->audio);
    EXPECT_FALSE(cut->renderRect()->isLocked());

    // The page's next change on the pre-edit file: kept in the record, off the engine
    changeAgain(edited);
    EXPECT_EQ(edited->fileInfo()->iVolume, 100.0f) << "pre-edit: the volume back to 100 is kept";
    EXPECT_FALSE(edited->renderRect()->isLocked());
}

// A turn typed on the page: the stored corners lie on whole pixels, the reopened file turns by the
// angle typed, not by the one its rounded corners give
TEST_F(ReopenedPageSettings, AReopenedFileTurnsByTheAngleTyped)
{
    makeShow({});
    ASSERT_TRUE(openFirst());
    File *live = fileOn(output);
    ASSERT_NE(live, nullptr);
    select(live);
    for (const char *angle : {"30", "-12.5", "359.8"}) {
        SCOPED_TRACE(angle);
        type(page->form()->lineEdit_Angle, QString::fromLatin1(angle));
        const float typed = QString::fromLatin1(angle).toFloat();
        ASSERT_FLOAT_EQ(live->renderRect()->angle(), typed);
        const QString path = save();
        File *reopened = reopen(path);
        ASSERT_NE(reopened, nullptr);
        EXPECT_FLOAT_EQ(reopened->renderRect()->angle(), typed);
        live = reopened;
        select(live);
    }
}

TEST_F(ReopenedPageSettings, ADroppedFileTakesItsRecordByTheSameRoadAsAReopenedOne)
{
    makeShow({});
    ASSERT_TRUE(openFirst());
    ZProgramItem *program = output->firstProgram();
    ASSERT_NE(program, nullptr);
    reportFileOpens();
    // A count-down keeps its aspect from its first placement: the page shows it so, and so it plays
    ZMediaItemBase *countDown = makeMedia(MT_CountDown, "count-down");
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Add(
        guid, countDown->guid(), program->getLayer(0)->guid(), rectAt(0, 0, 320, 90), 0, false)));
    auto *dropped = dynamic_cast<File *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(dropped, nullptr);
    select(dropped);
    ASSERT_TRUE(page->form()->Chk_keepAspect->isChecked());
    EXPECT_EQ(pageRows().first().shown(seen(dropped)), QString("on SetRatioEnabled(1,1)"))
        << "the dropped count-down keeps its aspect on the output";

    // Its volume and sound as the record holds them reach a dropped clip's engine object
    const QString clipGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Add(
        clipGuid, clip->guid(), program->getLayer(0)->guid(), rectAt(0, 100, 320, 180), 0, false)));
    auto *droppedClip = dynamic_cast<File *>(ZSafeObjectRegistry::instance()->find(clipGuid));
    ASSERT_NE(droppedClip, nullptr);
    EXPECT_EQ(log.count(recording::nameOf(droppedClip->coreObj()) + ".SetAudioProperty(100)"), 1);
}

TEST_F(ReopenedPageSettings, ASpecifiedStartPageTurnsTheDocumentWhenItsProgramIsBuiltFromItsRecord)
{
    ZOfficeMedia *deck = makeDeck();
    makeShow({}, deck);
    ASSERT_TRUE(openFirst());
    File *live = fileOn(output);
    ASSERT_NE(live, nullptr);
    select(live);
    Form &f = *page->form();
    f.btnSpecifyStartPage->click();
    f.spinBox_startPage->setValue(5);
    // The operator shows pages further on: the start page waits for the next opening
    for (int i = 0; i < 2; ++i)
        f.btnNextPage->click();
    ASSERT_EQ(deck->currentPageIndex(), 2);
    const QString path = save();

    File *reopened = reopen(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(deck->currentPageIndex(), 4) << "the reopened show starts the deck on page 5";
    select(reopened);
    f.btnNextPage->click();
    ASSERT_EQ(deck->currentPageIndex(), 5);

    File *again = reopen(path);
    ASSERT_NE(again, nullptr);
    select(again);
    f.btnNextPage->click();
    ASSERT_EQ(deck->currentPageIndex(), 5);
    closePrograms();
    ZPrePlanFlows::openPrePlan(first, preedit, 2, false);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    File *edited = fileOn(preedit);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(deck->currentPageIndex(), 4) << "called onto the pre-edit, no output showing it";

    select(edited);
    f.btnNextPage->click();
    ASSERT_EQ(deck->currentPageIndex(), 5);
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    ZProgramFlows::outputPreedit();
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    ASSERT_NE(fileOn(output), nullptr);
    EXPECT_EQ(deck->currentPageIndex(), 4) << "cut to the output";
}

// The document rows of the page: the output page puts the cover frame on the rectangle and the
// page label on it at the label size typed; a reopened show, its pre-plan called onto the pre-edit
// and the pre-edit cut to the output show both as the live file did
TEST_F(ReopenedPageSettings, TheOutputPageAndItsLabelSizeReachTheDocumentOnEveryRoad)
{
    ZOfficeMedia *deck = makeDeck();
    makeShow({}, deck);
    ASSERT_TRUE(openFirst());
    File *live = fileOn(output);
    ASSERT_NE(live, nullptr);
    select(live);
    // The label of the page shown: the frame it is on and its size
    auto shownLabel = [](File *file) {
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        if (!rect)
            return QStringLiteral("no rectangle");
        const QString mask = rect->maskFrame() ? QStringLiteral("output page") : QStringLiteral("no output page");
        ZRenderRectFrame *frame = rect->renderFrame() ? rect->renderFrame() : rect->maskFrame();
        const int labelId = 2; // the page label the document item puts on its frame
        return frame ? QStringLiteral("%1, label %2 at %3")
                           .arg(mask, frame->frameText(labelId))
                           .arg(frame->frameTextSize(labelId))
                     : mask;
    };
    const QString before = shownLabel(live);
    Form &f = *page->form();
    f.checkBox_enableOutputPage->click();
    type(f.lineEditPixSize, QStringLiteral("48"));
    const QString expected = shownLabel(live);
    ASSERT_NE(expected, before) << "the page's own commands change the live file";
    EXPECT_TRUE(expected.startsWith(QStringLiteral("output page"))) << expected.toStdString();
    EXPECT_TRUE(expected.endsWith(QStringLiteral(" at 48"))) << expected.toStdString();
    const QString path = save();

    File *reopened = reopen(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(shownLabel(reopened), expected) << "reopened";

    ASSERT_NE(reopen(path), nullptr);
    closePrograms();
    ZPrePlanFlows::openPrePlan(first, preedit, 2, false);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    File *edited = fileOn(preedit);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(shownLabel(edited), expected) << "called onto the pre-edit";
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    ZProgramFlows::outputPreedit();
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    File *cut = fileOn(output);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(shownLabel(cut), expected) << "cut to the output";
}
