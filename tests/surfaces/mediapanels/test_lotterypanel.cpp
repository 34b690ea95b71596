#include <gtest/gtest.h>

#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "kinds/items/arttext/cmdaddlottery.h"
#include "zvchangerecord.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/mediapanels/zlotterycomboboxmodel.h"
#include "surfaces/mediapanels/zlotterycontrolwidget.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterywinnermodel.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramlotteryitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "base/core/zmessages.h"

namespace prizedrawtest {
namespace {

using zvtest::answerNextDialog;

void run(ZCMD::ZCommandBase *command)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

// A prize draw "年终抽奖" with awards 特等奖 (1 place) and 一等奖 (3 places) and four persons,
// a program item showing it, and the panel with that item selected.
class LotteryPanelTest : public mediacmdtest::MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString());
        const QVariant made = ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(ZSafeObjectRegistry::createGuid(), media)));
        draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
        ASSERT_TRUE(draw);
        LotteryData data;
        data.name = QStringLiteral("年终抽奖");
        data.personFolder = folder.path();
        data.setPersonFiles({"甲.png", "乙.png", "丙.png", "丁.png"});
        data.awards = {LotteryAward{QStringLiteral("特等奖"), 1, 0}, LotteryAward{QStringLiteral("一等奖"), 3, 0}};
        run(new CmdImpl::Media::LotterySetting(draw, data));
        program.reset(new ZProgramLotteryItem(ZSafeObjectRegistry::createGuid(), draw));
        panel.reset(new ZLotteryControlWidget);
        select(program.get());
    }
    void TearDown() override
    {
        panel.reset();
        program.reset();
        MediaCommandTest::TearDown();
    }

    static void select(ZProgramFileItemBase *item)
    {
        zmsg::post<ZMsg::EditFileSelected>(nullptr, item, false);
        QCoreApplication::processEvents();
    }
    // Winners drawn for the award, through the commands the playback runs.
    void win(const QString &award, const QStringList &persons)
    {
        run(new CmdImpl::Media::LotteryChangeAward(draw, award));
        for (const QString &person : persons)
            run(new CmdImpl::Media::LotteryFinishOnce(draw, person));
        QCoreApplication::processEvents();
    }
    template <class T>
    T *child(const char *name) const
    {
        return panel->findChild<T *>(QString::fromLatin1(name));
    }
    QStringList tableRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = panel->winnerModel();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + "/" + model->index(r, 1).data().toString();
        return rows;
    }

    ZLotteryMediaItem *draw = nullptr;
    std::unique_ptr<ZProgramLotteryItem> program;
    std::unique_ptr<ZLotteryControlWidget> panel;
};

using NewLotteryTest = mediacmdtest::MediaCommandTest;

// A draw the library adds has a title, the install folder's participants and three awards
TEST_F(NewLotteryTest, ANewDrawHasTheDefaultTitleFolderAndAwards)
{
    const struct
    {
        const char *language;
        QStringList names;
    } cases[] = {{"", {"特等奖", "一等奖", "二等奖"}}, {"en", {"Prize 1", "Prize 2", "Prize 3"}}};
    for (const auto &each : cases) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString::fromLatin1(each.language));
        const QVariant made = ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(ZSafeObjectRegistry::createGuid(), media)));
        auto *draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
        ASSERT_TRUE(draw);
        const LotteryData &data = draw->data();
        EXPECT_EQ(data.name, QStringLiteral("抽奖"));
        EXPECT_EQ(data.personFolder, ZConfiger::getApplicationInstallPath() + QStringLiteral("/LotteryPersons"));
        ASSERT_EQ(data.awards.size(), 3) << each.language;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(data.awards[i].name, each.names[i]);
            EXPECT_EQ(data.awards[i].places, (QList<int>{1, 3, 5}).at(i));
            EXPECT_EQ(data.awards[i].drawn, 0);
        }
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString());
}

TEST_F(LotteryPanelTest, SelectingALotteryFillsThePanelAndAnythingElseEmptiesIt)
{
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->lotteryItem(), draw);
    QComboBox *awards = child<QComboBox>("awards");
    ASSERT_EQ(awards->count(), 2);
    EXPECT_EQ(awards->itemText(0), QStringLiteral("特等奖[剩余1名]"));
    EXPECT_EQ(awards->itemData(1, ZLotteryComboBoxModel::NameRole).toString(), QStringLiteral("一等奖"));
    EXPECT_EQ(awards->itemData(1, ZLotteryComboBoxModel::RemainingRole).toInt(), 3);
    EXPECT_EQ(awards->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("showType")->count(), 3);

    select(nullptr);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(awards->count(), 0);
    EXPECT_EQ(panel->winnerModel()->rowCount(), 0);

    select(program.get());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(awards->count(), 2);
}

TEST_F(LotteryPanelTest, WinnersShowNewestFirstAndRowZeroGivesUpTheLastRecord)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    win(QStringLiteral("一等奖"), {"乙.png", "丙.png"});
    EXPECT_EQ(tableRows(), QStringList({"一等奖/丙", "一等奖/乙", "特等奖/甲"}));
    EXPECT_EQ(panel->winnerModel()->index(0, 0).data(ZLotteryWinnerModel::PictureRole).toString(), "甲.png")
        << "role 256 counts in storage order";
    EXPECT_EQ(panel->winnerModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("姓名"));
    EXPECT_EQ(child<ZTableWidget>("tableView")->currentIndex().row(), 0);

    mediatest::Recorder recorder({1622});
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Yes);
    panel->giveUpWinner(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.join("\n").contains(QStringLiteral("弃奖后")));
    EXPECT_EQ(tableRows(), QStringList({"一等奖/乙", "特等奖/甲"}));
    EXPECT_TRUE(draw->winnerList(true).last().givenUp);
    EXPECT_EQ(draw->winnerList(true).last().person, QStringLiteral("丙.png"));
    ASSERT_EQ(recorder.count(1622), 1);
    EXPECT_EQ(recorder.payloads(1622).first(), nullptr);

    answerNextDialog(nullptr, ZTipDlg::No);
    panel->giveUpWinner(0);
    EXPECT_EQ(tableRows().size(), 2) << "a No gives nothing up";
}

TEST_F(LotteryPanelTest, PickButtonFollowsTheDrawState)
{
    auto *pick = child<ZUILIB::ZToolButton>("pick");
    QComboBox *awards = child<QComboBox>("awards");
    EXPECT_TRUE(pick->isEnabled());
    EXPECT_EQ(pick->text(), QStringLiteral("抽奖(F7)"));

    pick->click();
    ASSERT_NE(draw->drawState(), 0);
    // It spins up, then rolls (1622 arrives queued at each step)
    ASSERT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(pick->text(), QStringLiteral("停止(F7)"));
    EXPECT_TRUE(pick->isEnabled());
    EXPECT_FALSE(awards->isEnabled());

    pick->click();
    // It slows down and comes to rest on a winner
    ASSERT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(draw->winnerList(false).size(), 1);
    EXPECT_EQ(pick->text(), QStringLiteral("抽奖(F7)"));
    EXPECT_TRUE(awards->isEnabled());
}

TEST_F(LotteryPanelTest, AFullAwardOrNoCandidateStopsThePick)
{
    auto *pick = child<ZUILIB::ZToolButton>("pick");
    auto *info = child<QLabel>("info");
    EXPECT_TRUE(info->isHidden());

    win(QStringLiteral("特等奖"), {"甲.png"});
    QComboBox *awards = child<QComboBox>("awards");
    awards->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(awards->itemText(0), QStringLiteral("特等奖[剩余0名]"));
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->text(), QStringLiteral("该奖项已全部抽完"));
    EXPECT_EQ(draw->toggleDraw(), 5);

    win(QStringLiteral("一等奖"), {"乙.png", "丙.png", "丁.png"});
    awards->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(info->text(), QStringLiteral("无可参与人员"));
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_EQ(draw->toggleDraw(), 4);
}

TEST_F(LotteryPanelTest, ResetDefaultsToNoAndGivingUpToYes)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    QString which;
    auto watch = [&which] {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &which] {
            ZFrameDialog *frame = zvtest::activeFrameDialog();
            if (!frame)
                return;
            timer->stop();
            timer->deleteLater();
            QAbstractButton *chosen = frame->defaultButtonValue();
            which = chosen == frame->button(ZFrameDialog::Yes) ? QStringLiteral("Yes")
                    : chosen == frame->button(ZFrameDialog::No) ? QStringLiteral("No")
                                                                : QStringLiteral("other");
            frame->button(ZFrameDialog::No)->click();
        });
        timer->start(5);
    };
    watch();
    child<ZUILIB::ZToolButton>("reset")->click();
    EXPECT_EQ(which, QStringLiteral("No"));
    watch();
    panel->giveUpWinner(0);
    EXPECT_EQ(which, QStringLiteral("Yes"));
    EXPECT_EQ(draw->winnerList(true).size(), 1) << "No keeps the record";
    EXPECT_FALSE(draw->winnerList(true).first().givenUp);
}

TEST_F(LotteryPanelTest, AddOneAndResetRunTheirCommands)
{
    QComboBox *awards = child<QComboBox>("awards");
    child<ZUILIB::ZToolButton>("addOne")->click();
    EXPECT_EQ(awards->itemText(0), QStringLiteral("特等奖[剩余2名]"));

    win(QStringLiteral("一等奖"), {"乙.png"});
    EXPECT_EQ(awards->currentIndex(), 1) << "the current award follows 1623";
    const struct
    {
        int answer;
        int winnersLeft;
    } answers[] = {{ZTipDlg::No, 1}, {ZTipDlg::Yes, 0}};
    for (const auto &each : answers) {
        QStringList seen;
        answerNextDialog(&seen, each.answer);
        child<ZUILIB::ZToolButton>("reset")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.join("\n").contains(QStringLiteral("重置后所有抽奖纪录作废")));
        EXPECT_EQ(draw->winnerList(true).size(), each.winnersLeft);
    }
}

TEST_F(LotteryPanelTest, TheDrawRecordReadsBackByteForByte)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    win(QStringLiteral("一等奖"), {"乙.png", "丙.png"});
    answerNextDialog(nullptr, ZTipDlg::Yes);
    panel->giveUpWinner(1); // the second row shows 乙
    QCoreApplication::processEvents();

    QTemporaryDir out;
    const QString path = panel->writeDrawRecord(out.path());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^抽奖纪录\\d\\d-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.txt$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray hyphens(26, '-');
    const QByteArray expected = QStringLiteral("特等奖\r\n").toUtf8() + hyphens + "\r\n" + QStringLiteral("甲\r\n").toUtf8()
        + "\r\n\r\n" + QStringLiteral("一等奖\r\n").toUtf8() + hyphens + "\r\n"
        + QStringLiteral("乙(已放弃)\r\n丙\r\n").toUtf8();
    EXPECT_EQ(file.readAll(), expected);
}

TEST_F(LotteryPanelTest, ARecordThatCannotBeWrittenIsReported)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Ok);
    EXPECT_TRUE(panel->writeDrawRecord(folder.filePath(QStringLiteral("missing/folder"))).isEmpty());
    EXPECT_TRUE(seen.join("\n").contains(QStringLiteral("抽奖纪录无法写入")));

    select(nullptr);
    EXPECT_TRUE(panel->writeDrawRecord(folder.path()).isEmpty()) << "nothing without a program item";
}

TEST_F(LotteryPanelTest, TheDrawIsDroppedWhenItGoesOrTheProjectCloses)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QStringLiteral("{project}"), false);
    EXPECT_EQ(panel->winnerModel()->rowCount(), 1) << "the winner table keeps its rows";
    panel->giveUpWinner(0); // asks nothing without a draw
    EXPECT_FALSE(draw->winnerList(true).first().givenUp);
    EXPECT_EQ(panel->lotteryItem(), nullptr);
    EXPECT_EQ(panel->programItem(), nullptr);
    EXPECT_EQ(child<QComboBox>("awards")->count(), 0);
    panel->on_pick_clicked();
    panel->on_addOne_clicked();
    EXPECT_EQ(draw->drawState(), 0);

    select(program.get());
    ASSERT_EQ(panel->lotteryItem(), draw);
    zmsg::post<ZMsg::ItemRemoving>(draw, static_cast<ZMediaItemBase *>(draw), false);
    EXPECT_EQ(panel->lotteryItem(), nullptr);
    EXPECT_EQ(panel->awardModel()->rowCount(), 0);
    EXPECT_FALSE(panel->isEnabled());
}

TEST_F(LotteryPanelTest, AnAwardMissingFromTheListMakesTheFirstOneCurrent)
{
    QComboBox *awards = child<QComboBox>("awards");
    awards->setCurrentIndex(1);
    ASSERT_EQ(draw->currentAward(), QStringLiteral("一等奖"));
    run(new CmdImpl::Media::LotteryChangeAward(draw, QStringLiteral("不存在")));
    QCoreApplication::processEvents();
    EXPECT_EQ(awards->currentIndex(), 0);
    EXPECT_EQ(draw->currentAward(), QStringLiteral("特等奖"));

    ASSERT_EQ(awards->currentIndex(), 0);
    run(new CmdImpl::Media::LotteryChangeAward(draw, QStringLiteral("不存在")));
    QCoreApplication::processEvents();
    EXPECT_EQ(draw->currentAward(), QStringLiteral("特等奖")) << "also when the box already showed row 0";
}

TEST_F(LotteryPanelTest, TheDisplayModeRunsItsCommandAndFollowsTheItem)
{
    QComboBox *showType = child<QComboBox>("showType");
    showType->setCurrentIndex(2);
    EXPECT_EQ(program->lotteryDisplayMode(), 2);
    QCoreApplication::processEvents(); // 1624 arrives queued
    EXPECT_EQ(showType->currentIndex(), 2);

    zvtest::changeRecord(program.get())->lotteryDisplayMode = 1;
    select(program.get());
    EXPECT_EQ(showType->currentIndex(), 1) << "the same lottery again shows the item's mode";
    EXPECT_EQ(panel->lotteryItem(), draw);
}

TEST_F(LotteryPanelTest, TheGiveUpButtonIsWiderInEnglish)
{
    win(QStringLiteral("特等奖"), {"甲.png"});
    auto *table = child<ZTableWidget>("tableView");
    for (const auto &[language, width] : {std::pair<const char *, int>{"zh_cn", 30}, {"en", 40}}) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString::fromLatin1(language));
        table->setCurrentIndex(QModelIndex());
        table->setCurrentIndex(panel->winnerModel()->index(0, 0));
        QWidget *cell = table->indexWidget(panel->winnerModel()->index(0, 2));
        ASSERT_TRUE(cell) << language;
        auto *giveUp = cell->findChild<ZUILIB::ZToolButton *>(QStringLiteral("giveUp"));
        ASSERT_TRUE(giveUp) << language;
        EXPECT_EQ(giveUp->text(), QStringLiteral("放弃"));
        EXPECT_EQ(giveUp->width(), width) << language;
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString());
}

} // namespace
TEST_F(LotteryPanelTest, TheDrawKeyTogglesOnlyDrawsThatHaveTheirEngineObject)
{
    ZLotteryMediaItem::toggleDrawsOnStage();
    EXPECT_EQ(draw->drawState(), 0) << "no engine object yet";
    program->createCore(draw, program->previewMode());
    ASSERT_TRUE(draw->hasCore());
    ZLotteryMediaItem::toggleDrawsOnStage();
    EXPECT_NE(draw->drawState(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 2; }, 5000));
    ZLotteryMediaItem::toggleDrawsOnStage();
    EXPECT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 0; }, 5000));
}

} // namespace prizedrawtest
