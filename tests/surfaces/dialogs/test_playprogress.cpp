// The play-progress tab inside the real quick-settings panel on programs and files of the show
// model: sections and rows follow the model's messages, the empty texts, the timing modes, seeks
// as commands, play states setting the polling pace and media dropped on a row.

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zplayprogressitem.h"
#include "surfaces/dialogs/panels/zplayprogresspage.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/toolkit/uilib/zprogresswidget.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvqueuedcommands.h"
#include "zvscriptedclient.h"
#include "surfaces/dialogs/panels/zwrapprogramwidget.h"
#include "base/core/zmessages.h"
#include "zvmessagelog.h"

using namespace showtest;

namespace {

class PlayProgress : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ZSDNetwork::instance()->setClient(&client);
        ZSDNetwork::instance()->setRole(2);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ProgressCountModel"), 0);
        panel = std::make_unique<ZProgFileQuickSettingDlg>();
        panel->resize(427, 800);
        panel->show();
        // The operator opens the tab
        panel->tabWidget()->setCurrentIndex(1);
        page = panel->progressPage();
    }
    void TearDown() override
    {
        panel.reset();
        settle();
        ZSDNetwork::instance()->setClient(nullptr);
        ZSDNetwork::instance()->setRole(0);
        ShowTest::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
    int ran(int type)
    {
        zvtest::runQueuedCommands();
        settle();
        int count = 0;
        for (const ZvScriptedClient::Sent &sent : client.sent)
            count += sent.type == type ? 1 : 0;
        return count;
    }
    // A program opened on the output or the pre-edit stage.
    ZProgramItem *openProgram(const QString &name, bool outputSide)
    {
        ZProgramItem *program = makeProgram(name, 2);
        program->createProgCoreObj();
        program->open(ZStageManager::instance()->findStage(outputSide ? ZStageIds::OutputStage : ZStageIds::PreeditStage),
                      true);
        settle();
        return program;
    }
    ZProgramFileItemBase *addFile(ZProgramItem *program, const QString &name, int layer = 0, int type = MT_Video)
    {
        ZProgramFileItemBase *file = place(program->getLayer(layer), makeMedia(type, name));
        // The launcher's program container announces each placed file; the fixture's does not
        zmsg::post<ZMsg::FileListChanged>(nullptr, file, false);
        settle();
        return file;
    }

    ZvScriptedClient client;
    std::unique_ptr<ZProgFileQuickSettingDlg> panel;
    ZPlayProgressPage *page = nullptr;
};

} // namespace

TEST_F(PlayProgress, TheTabListsTheFilesOfEachSideAndTheEmptyTextsFollow)
{
    EXPECT_EQ(panel->tabWidget()->tabText(1).trimmed(), QStringLiteral("播放进度"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->outputEmptyLabel()->isVisibleTo(page));
    EXPECT_EQ(page->outputEmptyLabel()->text(), QStringLiteral("实时模式暂无节目文件"));
    EXPECT_TRUE(page->preeditEmptyLabel()->isVisibleTo(page));

    ZProgramItem *live = openProgram(QStringLiteral("节目一"), true);
    ASSERT_TRUE(page->sections().contains(live));
    EXPECT_TRUE(page->outputEmptyLabel()->isVisibleTo(page)) << "a program without files";
    ZProgramFileItemBase *first = addFile(live, QStringLiteral("甲"));
    ZProgramFileItemBase *second = addFile(live, QStringLiteral("乙"));
    ASSERT_NE(page->rowOf(first), nullptr);
    ASSERT_NE(page->rowOf(second), nullptr);
    EXPECT_FALSE(page->outputEmptyLabel()->isVisibleTo(page));
    EXPECT_TRUE(page->preeditEmptyLabel()->isVisibleTo(page));
    // Rows sit at the file's place in its program
    const ZPlayProgressPage::Section &section = page->sections().value(live);
    ASSERT_EQ(section.rows.size(), 2);
    EXPECT_EQ(page->rowOf(first)->progressWidgets().value(0)->infoValue().name, QStringLiteral("甲"));

    ZProgramItem *edit = openProgram(QStringLiteral("节目二"), false);
    addFile(edit, QStringLiteral("丙"));
    EXPECT_FALSE(page->preeditEmptyLabel()->isVisibleTo(page));

    live->getLayer(0)->removeFileItem(first, false);
    settle();
    EXPECT_EQ(page->rowOf(first), nullptr);
    EXPECT_FALSE(page->outputEmptyLabel()->isVisibleTo(page));
    live->getLayer(0)->removeFileItem(second, false);
    settle();
    EXPECT_TRUE(page->outputEmptyLabel()->isVisibleTo(page));

    // Closing the project empties the page and checks count-up, leaving the stored mode
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    settle();
    EXPECT_TRUE(page->sections().isEmpty());
    EXPECT_TRUE(page->timingButtons().at(1)->isChecked());
    EXPECT_EQ(ZConfiger::instance()->getConfigValue<int>(QStringLiteral("ProgressCountModel")), 0);
}

TEST_F(PlayProgress, APageMadeLaterShowsTheProgramsAlreadyOpen)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目"), true);
    ZProgramFileItemBase *file = addFile(live, QStringLiteral("甲"));
    ZProgFileQuickSettingDlg later;
    later.show();
    later.tabWidget()->setCurrentIndex(1);
    ZPlayProgressPage *shown = later.progressPage();
    ASSERT_TRUE(shown->sections().contains(live));
    ASSERT_NE(shown->rowOf(file), nullptr);
    EXPECT_FALSE(shown->outputEmptyLabel()->isVisibleTo(shown));
}

// "集体Seek" is widened for the user's language 1 (English), a number in the per-user store; the
// program's own "Language" text does not count
TEST_F(PlayProgress, GroupSeekIsWiderInTheUsersEnglish)
{
    const struct
    {
        QVariant language; // the per-user value; invalid: none
        bool wide;
    } cases[] = {{1, true}, {0, false}, {QVariant(), false}};
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QStringLiteral("zh_cn"));
    for (const auto &c : cases) {
        ZFileIniManager::setValue(QLatin1String(ZUserKey::Language), c.language);
        ZProgFileQuickSettingDlg panel;
        panel.tabWidget()->setCurrentIndex(1);
        EXPECT_EQ(panel.progressPage()->seekAllButton()->minimumWidth() == 150, c.wide) << c.language.toString().toStdString();
    }
    ZFileIniManager::setValue(QLatin1String(ZUserKey::Language), QVariant());
}

TEST_F(PlayProgress, ATimingButtonSetsEveryWidgetAndTheStoredModeForLaterRows)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目"), true);
    ZProgramFileItemBase *first = addFile(live, QStringLiteral("甲"));
    EXPECT_TRUE(page->timingButtons().at(0)->isChecked());
    EXPECT_EQ(page->rowOf(first)->progressWidgets().value(0)->countModeValue(), 0);
    QTest::mouseClick(page->timingButtons().at(2), Qt::LeftButton);
    EXPECT_EQ(page->rowOf(first)->progressWidgets().value(0)->countModeValue(), 2);
    EXPECT_EQ(ZConfiger::instance()->getConfigValue<int>(QStringLiteral("ProgressCountModel")), 2);
    ZProgramFileItemBase *later = addFile(live, QStringLiteral("乙"));
    EXPECT_EQ(page->rowOf(later)->progressWidgets().value(0)->countModeValue(), 2);

    // A stored mode outside 0..2 reads as dual timing
    ZConfiger::instance()->setConfigValue(QStringLiteral("ProgressCountModel"), 7);
    ZPlayProgressPage other;
    EXPECT_TRUE(other.timingButtons().at(0)->isChecked());
}

TEST_F(PlayProgress, ASeekOnARowSeeksTheFileOrWithGroupSeekTheWholeSide)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目"), true);
    ZProgramFileItemBase *file = addFile(live, QStringLiteral("甲"));
    ZPlayProgressItem *row = page->rowOf(file);
    ASSERT_NE(row, nullptr);
    ZUILIB::ZProgressWidget *widget = row->progressWidgets().value(0);
    ASSERT_NE(widget, nullptr);
    QList<qint64> seeks;
    QObject::connect(row, &ZPlayProgressItem::seekedSignal, [&](qint64 position) { seeks << position; });
    emit widget->setCurPlayTime(1500);
    EXPECT_EQ(seeks, QList<qint64>{1500});
    EXPECT_EQ(ran(512), 1);
    EXPECT_EQ(ran(417), 0);
    page->seekAllButton()->click();
    ASSERT_TRUE(page->seekAllButton()->isChecked());
    emit widget->setCurPlayTime(2500);
    EXPECT_EQ(ran(417), 1);
    EXPECT_EQ(ran(512), 1);
}

TEST_F(PlayProgress, PlayStatesSetThePollingPaceAndThePlayMark)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目"), true);
    ZProgramFileItemBase *file = addFile(live, QStringLiteral("甲"));
    ZPlayProgressItem *row = page->rowOf(file);
    ASSERT_NE(row, nullptr);
    ZUILIB::ZProgressWidget *widget = row->progressWidgets().value(0);
    file->setPlayState(9);
    EXPECT_EQ(row->pollInterval(), 50);
    EXPECT_TRUE(widget->isPlaying());
    file->setPlayState(8);
    EXPECT_EQ(row->pollInterval(), 500);
    EXPECT_FALSE(widget->isPlaying());
    file->setPlayState(5);
    EXPECT_TRUE(widget->isSeeking());
    file->setPlayState(6);
    EXPECT_FALSE(widget->isSeeking());
    file->setPlayState(3);
    EXPECT_EQ(widget->infoValue().color, QColor(Qt::red));
    EXPECT_FALSE(widget->playButtonWidget()->isEnabled());

    // The selection marks its row
    ZProgramFileItemBase *other = addFile(live, QStringLiteral("乙"));
    zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
    settle();
    EXPECT_TRUE(widget->infoValue().framed);
    EXPECT_FALSE(page->rowOf(other)->progressWidgets().value(0)->infoValue().framed);
}

TEST_F(PlayProgress, AMediaDroppedOnARowSelectsItsFileAndAsksForTheReplacement)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目"), true);
    ZProgramFileItemBase *file = addFile(live, QStringLiteral("甲"));
    ZPlayProgressItem *row = page->rowOf(file);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    ASSERT_TRUE(row->isVisible());
    ZMediaItemBase *dropped = makeMedia(MT_Video, QStringLiteral("新"));
    ASSERT_TRUE(ZMediaManager::typeFlag0(MT_Video));
    ASSERT_TRUE(ZMediaManager::typeFlag1(MT_Video));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << dropped->guid();
    }
    QMimeData data;
    data.setData(QStringLiteral("zmedia/video"), bytes);
    zvtest::MessageLog<ZMsg::MediaDoubleClicked> probe;
    const QPoint over = page->mapFromGlobal(row->mapToGlobal(row->rect().center()));
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
    settle();
    EXPECT_EQ(ZProgramManager::instance()->curSelectFile(), file);
    ASSERT_EQ(probe.count<ZMsg::MediaDoubleClicked>(), 1);
    EXPECT_EQ(probe.of<ZMsg::MediaDoubleClicked>().first(), dropped);

    // Over no row nothing happens
    probe.clear();
    QDropEvent outside(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &outside);
    settle();
    EXPECT_EQ(probe.count<ZMsg::MediaDoubleClicked>(), 0);
}

// Rows follow the files' program order over several layers, on adding and after a file moves
TEST_F(PlayProgress, RowsStayInProgramOrderOverLayersAfterAddsAndMoves)
{
    ZProgramItem *live = openProgram(QStringLiteral("节目三"), true);
    ZProgramFileItemBase *a = addFile(live, QStringLiteral("a"), 1);
    ZProgramFileItemBase *b = addFile(live, QStringLiteral("b"), 1);
    ZProgramFileItemBase *c = addFile(live, QStringLiteral("c"), 0);
    const auto shownOrder = [&] {
        const ZPlayProgressPage::Section section = page->sections().value(live);
        QList<ZProgramFileItemBase *> listed, framed;
        for (ZPlayProgressItem *row : section.rows)
            listed << row->file();
        for (int i = 0; i < section.frame->fileWidgetCount(); ++i)
            if (auto *row = qobject_cast<ZPlayProgressItem *>(section.frame->fileWidgetAt(i)))
                framed << row->file();
        EXPECT_EQ(listed, framed) << "the list and the frame agree";
        return framed;
    };
    const auto programOrder = [&] {
        QList<ZProgramFileItemBase *> files{a, b, c};
        std::sort(files.begin(), files.end(), [](ZProgramFileItemBase *x, ZProgramFileItemBase *y) {
            return x->indexInProgram() < y->indexInProgram();
        });
        return files;
    };
    ASSERT_NE(a->indexInProgram(), c->indexInProgram());
    EXPECT_EQ(shownOrder(), programOrder());
    // The second file of its layer moves to the layer's front; the program tells with 1286
    live->getLayer(1)->insertFileItem(b, 0);
    settle();
    EXPECT_EQ(shownOrder(), programOrder());
    EXPECT_LT(b->indexInProgram(), a->indexInProgram());
}
