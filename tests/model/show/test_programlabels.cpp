// Time-line control items on layers and programs, the time point message, and the duration dialog.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdprogramsetduration.h"
#include "showfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zfileflows.h"

using namespace showtest;

namespace {

ZDataPack labelsCtrlPack(const QString &name, int offset)
{
    ZDataPack pack;
    pack.setName("ctrl");
    pack.setValue("name", name);
    pack.setValue("offsettime", offset);
    return pack;
}

// Runs step on the modal dialog each time one is up, until it returns false or time runs out.
void labelsDriveModal(const std::function<bool(QWidget *)> &step)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    int rounds = 0;
    QObject::connect(timer, &QTimer::timeout, [timer, step, rounds]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (++rounds > 500) {
            if (modal)
                modal->close();
            timer->deleteLater();
            return;
        }
        if (modal && !step(modal))
            timer->deleteLater();
    });
    timer->start();
}

void labelsPress(QWidget *dialog, ZFrameDialog::StandardButton which)
{
    auto *frame = dialog->findChild<ZFrameDialog *>();
    ASSERT_NE(frame, nullptr);
    // Queued: a click that opens another modal box must not block the driving timer
    QMetaObject::invokeMethod(frame->button(which), &QAbstractButton::click, Qt::QueuedConnection);
}

} // namespace

class ProgramLabels : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p", 1);
        program->createProgCoreObj();
        program->open(output, true);
    }
};

TEST_F(ProgramLabels, ControlItemsFromALayerPackBecomeLabels)
{
    ZDataPack layerPack;
    layerPack.setName("layer");
    layerPack.setValue("guid", "{ctrl-layer}");
    layerPack.setValue("name", "标记");
    layerPack.appendChild(labelsCtrlPack(" intro ", 3000));
    layerPack.appendChild(labelsCtrlPack("", 1000));
    layerPack.appendChild(labelsCtrlPack("finale", 42000));

    Probe made({1268});
    ZProgramLayerItem *layer = program->addLayer(layerPack, true);
    ASSERT_EQ(layer->controls().size(), 3);
    ASSERT_EQ(made.count(1268), 3);
    EXPECT_EQ(made.payload<ZControlItem *>(0), layer->controls().at(0));
    EXPECT_FALSE(layer->isEmpty()) << "control items alone keep a layer from being empty";

    EXPECT_EQ(program->getLabelsName(), QSet<QString>({"intro", "finale"})) << "trimmed, empty names left out";
    EXPECT_TRUE(program->hasLabel(" intro "));
    EXPECT_FALSE(program->hasLabel("intro")) << "the label's own name is compared";
    EXPECT_EQ(program->getControlLabelTime("finale"), -1);

    QVector<int> points;
    layer->gatherKeyPoints(points);
    EXPECT_EQ(points, QVector<int>({3000, 1000, 42000}));
    EXPECT_EQ(layer->getMinDuration(), 42000) << "a control item's time point counts";
    EXPECT_GE(program->getMinDuration(), 42000);

    // Destroying a control item takes it off its layer and its program
    delete layer->controls().at(2);
    EXPECT_EQ(layer->controls().size(), 2);
    EXPECT_EQ(program->getLabelsName(), QSet<QString>({"intro"}));
}

TEST_F(ProgramLabels, RemoveCommandAndClearing)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    auto *control = new ZControlItem(labelsCtrlPack("cue", 500), layer);
    attachControlItem(control, layer);
    ASSERT_TRUE(program->hasLabel("cue"));

    auto command = QSharedPointer<CmdImpl::Control::Remove>::create(control);
    ZCMD::executeCommand(command);
    EXPECT_TRUE(layer->controls().isEmpty());
    EXPECT_FALSE(program->hasLabel("cue"));
    // Removing has no undo of its own: undo leaves the layer as the redo left it
    command->undo();
    EXPECT_TRUE(layer->controls().isEmpty());
    EXPECT_FALSE(program->hasLabel("cue"));

    auto *again = new ZControlItem(labelsCtrlPack("cue", 500), layer);
    attachControlItem(again, layer);
    ASSERT_EQ(layer->controls().size(), 1);
    EXPECT_TRUE(program->hasLabel("cue"));
    QPointer<ZControlItem> restored = again;

    // Clearing the program removes the control items of unlocked layers through the command
    program->clearContent(false, false);
    EXPECT_TRUE(layer->controls().isEmpty());
    EXPECT_TRUE(restored.isNull());
    EXPECT_TRUE(program->getLabelsName().isEmpty());
}

TEST_F(ProgramLabels, TimeLinePointRefreshesFilesOfTheWorkingSide)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 8000);
    ZProgramFileItemBase *file = place(program->getLayer(0), video);
    ASSERT_NE(file, nullptr);
    ZTimeLine line(program);
    program->setTimeLine(&line);
    Probe moved({1266});
    line.slot_refreshPointTime1(2500);
    ASSERT_EQ(moved.count(1266), 1);
    EXPECT_EQ(moved.messages.first().sender, static_cast<QObject *>(program));
    const auto point = moved.payload<std::pair<int, int>>(0);
    EXPECT_EQ(point.first, 2500) << "a jump from 0 carries (last, point) both at the new time";
    EXPECT_EQ(point.second, 2500);
    EXPECT_EQ(line.pointTime(), 2500);
}

TEST_F(ProgramLabels, DurationDialogRefusesLessThanTheMinimum)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 10000);
    ASSERT_NE(place(program->getLayer(0), video), nullptr);
    ASSERT_EQ(program->getMinDuration(), 10000);
    program->setDuration(20000);

    QString tipText;
    QString dialogTitle;
    int stage = 0;
    labelsDriveModal([&](QWidget *modal) {
        if (auto *tip = modal->findChild<ZTipDlg *>()) {
            tipText = tip->text();
            labelsPress(modal, ZFrameDialog::Ok);
            return true;
        }
        auto *editor = modal->findChild<QTimeEdit *>();
        if (!editor)
            return true;
        if (stage == 0) {
            dialogTitle = modal->findChild<ZFrameDialog *>()->windowTitle();
            EXPECT_EQ(editor->displayFormat(), "hh:mm:ss:zzz");
            EXPECT_EQ(editor->time(), QTime(0, 0, 20));
            editor->setTime(QTime(0, 0, 5));
            stage = 1;
            labelsPress(modal, ZFrameDialog::Ok);
            return true;
        }
        if (stage == 1 && !tipText.isEmpty()) {
            // The dialog stayed open after the tip
            editor->setTime(QTime(0, 0, 12, 500));
            stage = 2;
            labelsPress(modal, ZFrameDialog::Ok);
            return false;
        }
        return true;
    });
    ZFileFlows::inputDuration(program);
    EXPECT_EQ(dialogTitle, "修改节目时长");
    EXPECT_EQ(tipText, "节目时长不能低于00:00:10:000。");
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(program->duration(), 12500);

    // Cancel changes nothing
    labelsDriveModal([&](QWidget *modal) {
        if (auto *editor = modal->findChild<QTimeEdit *>()) {
            editor->setTime(QTime(0, 1));
            labelsPress(modal, ZFrameDialog::Cancel);
            return false;
        }
        return true;
    });
    ZFileFlows::inputDuration(program);
    EXPECT_EQ(program->duration(), 12500);

    auto command = QSharedPointer<CmdImpl::Program::SetDuration>::create(program, 30000);
    ZCMD::executeCommand(command);
    EXPECT_EQ(program->duration(), 30000);
}
