// The self-test dialog without a project: its registry and groups, the start check, the run's
// ticks and log, the interval, and the guard against ticks inside a running operation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "surfaces/selftest/zautomatictestingdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zreadywait.h"
#include "surfaces/selftest/zselftestrandom.h"
#include "zvtestenv.h"

namespace {

// The log's texts without their time stamps ("yyyy.MM.dd hh:mm:ss.zzz: ").
QStringList logTexts(ZAutomaticTestingDlg &dialog)
{
    QStringList texts;
    const QString plain = dialog.findChild<QTextBrowser *>(QStringLiteral("outText"))->toPlainText();
    for (const QString &line : plain.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_EQ(line.mid(23, 2), QStringLiteral(": ")) << line.toStdString();
        EXPECT_TRUE(QDateTime::fromString(line.left(23), QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")).isValid())
            << line.toStdString();
        texts << line.mid(25);
    }
    return texts;
}

class SelfTestDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config->setConfigValue(QStringLiteral("RT_AutoTstMeidasPath"), QString());
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { ZSelfTestRandom::setTickSource({}); }

    template <class W>
    W *child(ZAutomaticTestingDlg &dialog, const char *name)
    {
        W *widget = dialog.findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    ZConfiger *config = ZConfiger::instance();
    QTemporaryDir folder;
};

TEST_F(SelfTestDialog, ConstructionLeavesOneLogLineAndAnIdleRun)
{
    ZAutomaticTestingDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ZAutomaticTestingDlg"));
    EXPECT_EQ(dialog.size(), QSize(1317, 822));
    EXPECT_EQ(logTexts(dialog), QStringList{QStringLiteral("time changed ... 1000ms")});
    EXPECT_FALSE(dialog.isRunning());
    EXPECT_EQ(dialog.intervalMs(), 1000);
    EXPECT_TRUE(child<QPushButton>(dialog, "btnStart")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "btnStop")->isEnabled());
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_AutoTesting")));
    EXPECT_EQ(child<QSpinBox>(dialog, "timeSet")->maximum(), 999999999);
    // The stored folder (here none) replaces the field's first text
    EXPECT_EQ(child<QLineEdit>(dialog, "lineMediaPath")->text(), QString());
}

TEST_F(SelfTestDialog, TheRegistryHoldsFiftyOneOperationsInTheirGroups)
{
    ZAutomaticTestingDlg dialog;
    ASSERT_EQ(dialog.operationCount(), 51);
    const struct
    {
        int index;
        const char *box;
        const char *label;
    } rows[] = {
        {0, "checkBoxFolderAdd", "新建文件夹"},      {4, "checkBoxMediaReplace", "素材替换"},
        {12, "checkBoxMediasAdd", "随机添加素材"},   {14, "checkBoxReplace", "节目文件替换"},
        {18, "checkBoxSeek", "seek"},               {23, "checkBoxPPTStartPage", "Ppt随机指定页码"},
        {31, "checkBoxUpdate", "主备更新"},          {39, "checkBoxPreplanGroupDel", "删除预案组"},
        {45, "checkBoxMonitorModify", "修改屏幕显示口属性"}, {50, "checkBoxDelProject", "删除工程"},
    };
    for (const auto &row : rows) {
        QCheckBox *box = dialog.operationBox(row.index);
        ASSERT_NE(box, nullptr) << row.index;
        EXPECT_EQ(box->objectName(), QLatin1String(row.box)) << row.index;
        EXPECT_EQ(box->text(), QString::fromUtf8(row.label)) << row.index;
    }
    // Every box is one operation once; the tools option is none
    QSet<QCheckBox *> boxes;
    for (int i = 0; i < 51; ++i) {
        ASSERT_NE(dialog.operationBox(i), nullptr) << i;
        EXPECT_FALSE(dialog.operationBox(i)->isChecked()) << i;
        boxes.insert(dialog.operationBox(i));
    }
    EXPECT_EQ(boxes.size(), 51);
    QCheckBox *tools = child<QCheckBox>(dialog, "checkBoxTools");
    EXPECT_EQ(tools->text(), QStringLiteral("小工具"));
    EXPECT_FALSE(boxes.contains(tools));

    const std::pair<const char *, const char *> groups[] = {
        {"label_7", "媒体库"}, {"label_8", "节目文件"}, {"label_9", "画布"},
        {"label_10", "预案"}, {"label_11", "屏幕管理"}, {"label_12", "工程"},
    };
    for (const auto &[name, text] : groups)
        EXPECT_EQ(child<QLabel>(dialog, name)->text(), QString::fromUtf8(text));
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_medias")->findChildren<QCheckBox *>().size(), 14);
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_files")->findChildren<QCheckBox *>().size(), 7);
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_edit")->findChildren<QCheckBox *>().size(), 12);
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_preplans")->findChildren<QCheckBox *>().size(), 8);
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_screens")->findChildren<QCheckBox *>().size(), 6);
    EXPECT_EQ(child<QFrame>(dialog, "frame_box_projects")->findChildren<QCheckBox *>().size(), 5);
}

TEST_F(SelfTestDialog, AllBoxesSelectAllAndCollapseKeepTheirGroups)
{
    ZAutomaticTestingDlg dialog;
    dialog.show();
    auto *all = child<QToolButton>(dialog, "btnSelectAlll");
    all->setChecked(true);
    for (int i = 0; i < 51; ++i)
        EXPECT_TRUE(dialog.operationBox(i)->isChecked()) << i;
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBoxTools")->isChecked());
    // A box cleared by hand comes back when the select-all goes off and on
    dialog.operationBox(12)->setChecked(false);
    all->setChecked(false);
    EXPECT_FALSE(dialog.operationBox(0)->isChecked());
    all->setChecked(true);
    EXPECT_TRUE(dialog.operationBox(12)->isChecked());
    // The collapse button hides its group's boxes, which stay checked
    auto *collapse = child<QPushButton>(dialog, "btnscreens");
    QFrame *screens = child<QFrame>(dialog, "frame_box_screens");
    ASSERT_TRUE(collapse->isCheckable());
    collapse->setChecked(true);
    EXPECT_FALSE(screens->isVisible());
    EXPECT_TRUE(dialog.operationBox(43)->isChecked());
    collapse->setChecked(false);
    EXPECT_TRUE(screens->isVisible());
    // One group's all-box clears that group only
    child<QCheckBox>(dialog, "btn_projectsAll")->setChecked(false);
    EXPECT_FALSE(dialog.operationBox(50)->isChecked());
    EXPECT_TRUE(dialog.operationBox(40)->isChecked());
}

TEST_F(SelfTestDialog, AMediaBoxNeedsAnExistingFolderToStart)
{
    ZAutomaticTestingDlg dialog;
    dialog.show();
    auto *path = child<QLineEdit>(dialog, "lineMediaPath");
    EXPECT_FALSE(dialog.applyMediaFolder(folder.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(path->styleSheet(), QStringLiteral("color:red"));
    EXPECT_EQ(config->getConfigString(QStringLiteral("RT_AutoTstMeidasPath")), folder.filePath(QStringLiteral("gone")));
    dialog.operationBox(10)->setChecked(true);

    QStringList seen;
    auto *answer = new QTimer(&dialog);
    QObject::connect(answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() << box->text();
            box->accept();
        }
    });
    answer->start(10);
    child<QPushButton>(dialog, "btnStart")->click();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("媒体库测试"), QStringLiteral("媒体库加载目录为空或者不对\n请确认后开始~")}));
    EXPECT_FALSE(dialog.isRunning());
    EXPECT_EQ(logTexts(dialog).size(), 1) << "nothing else changes";

    // With the folder there it starts; a canvas box alone needs no folder at all
    EXPECT_TRUE(dialog.applyMediaFolder(folder.path()));
    EXPECT_EQ(path->styleSheet(), QStringLiteral("color:white"));
    child<QPushButton>(dialog, "btnStart")->click();
    EXPECT_TRUE(dialog.isRunning());
    child<QPushButton>(dialog, "btnStop")->click();
    dialog.operationBox(10)->setChecked(false);
    dialog.operationBox(22)->setChecked(true);
    path->setText(QString());
    child<QPushButton>(dialog, "btnStart")->click();
    EXPECT_TRUE(dialog.isRunning());
    answer->stop();
    EXPECT_EQ(seen.size(), 2) << "no second about box";
}

TEST_F(SelfTestDialog, ARunLocksTheControlsAndLogsEveryTick)
{
    ZAutomaticTestingDlg dialog;
    dialog.show();
    child<QSpinBox>(dialog, "timeSet")->setValue(1);
    child<QPushButton>(dialog, "btnStart")->click();
    ASSERT_TRUE(dialog.isRunning());
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_AutoTesting")));
    EXPECT_FALSE(child<QPushButton>(dialog, "btnStart")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "btnStop")->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "scrollAreaWidgetContents")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(dialog, "btnSelectAlll")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "lineMediaPath")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>(dialog, "btnAddPath")->isEnabled());
    // No box ticked: the timer keeps running and each tick says so
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.ticks() >= 3; }, 10000));
    child<QPushButton>(dialog, "btnStop")->click();
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_AutoTesting")));
    const QStringList texts = logTexts(dialog);
    ASSERT_GE(texts.size(), 5);
    EXPECT_EQ(texts.at(0), QStringLiteral("time changed ... 1000ms"));
    EXPECT_EQ(texts.at(1), QStringLiteral("time changed ... 1ms"));
    EXPECT_EQ(texts.at(2), QStringLiteral("开始测试...1ms"));
    EXPECT_EQ(texts.at(3), QString(44, QLatin1Char('*')) + QStringLiteral("1") + QString(37, QLatin1Char('*')));
    EXPECT_EQ(texts.at(4), QStringLiteral("没有勾选项目"));
    EXPECT_EQ(texts.last(), QStringLiteral("停止测试..."));
    const qint64 ticks = dialog.ticks();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.ticks(), ticks) << "stopped";
}

TEST_F(SelfTestDialog, OneCheckedOperationIsPositionZeroOfOne)
{
    ZAutomaticTestingDlg dialog;
    ZSelfTestRandom::setTickSource([] { return 7u; });
    dialog.operationBox(49)->setChecked(true); // "打开工程": needs no open project
    child<QPushButton>(dialog, "btnStart")->click();
    dialog.slotTimeOut();
    // A box ticked during a run does not join it
    dialog.operationBox(48)->setChecked(true);
    dialog.slotTimeOut();
    child<QPushButton>(dialog, "btnStop")->click();
    const QStringList texts = logTexts(dialog);
    const QString stars21(21, QLatin1Char('*'));
    const QString stars60(60, QLatin1Char('*'));
    EXPECT_TRUE(texts.contains(stars21 + QStringLiteral("1---->0 of 1") + stars60));
    EXPECT_TRUE(texts.contains(stars21 + QStringLiteral("2---->0 of 1") + stars60));
    EXPECT_EQ(texts.filter(QStringLiteral("打开工程...")).size(), 2);
    EXPECT_TRUE(texts.filter(QStringLiteral("新建工程...")).isEmpty());
}

TEST_F(SelfTestDialog, TheIntervalRestartsARunningTimer)
{
    ZAutomaticTestingDlg dialog;
    auto *spin = child<QSpinBox>(dialog, "timeSet");
    spin->setValue(250);
    EXPECT_EQ(logTexts(dialog).last(), QStringLiteral("time changed ... 250ms"));
    child<QPushButton>(dialog, "btnStart")->click();
    spin->setValue(300);
    const QStringList texts = logTexts(dialog);
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{QStringLiteral("time changed ... 300ms"), QStringLiteral("restart ... 300ms")}));
    auto *timer = dialog.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    child<QPushButton>(dialog, "btnStop")->click();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SelfTestDialog, TheLogClearsBeforeLine502AndTheButtonKeepsTheCount)
{
    ZAutomaticTestingDlg dialog;
    auto *log = child<QTextBrowser>(dialog, "outText");
    // The counter is process-wide: find the page's start first
    for (int guard = 0;; ++guard) {
        ASSERT_LT(guard, 600);
        const int before = log->document()->blockCount();
        dialog.appendLog(QStringLiteral("fill"));
        if (before > 1 && log->document()->blockCount() == 1)
            break;
    }
    // A fresh page: the line just written is its first; 500 more fit
    for (int i = 0; i < 500; ++i)
        dialog.appendLog(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(logTexts(dialog).size(), 501);
    dialog.appendLog(QStringLiteral("the 502nd"));
    EXPECT_EQ(logTexts(dialog), QStringList{QStringLiteral("the 502nd")});
    // The clear button empties the panel but the next page still starts after 501 lines
    for (int i = 0; i < 250; ++i)
        dialog.appendLog(QStringLiteral("a %1").arg(i));
    child<QPushButton>(dialog, "pushButtonClearLog")->click();
    EXPECT_TRUE(log->toPlainText().isEmpty());
    for (int i = 0; i < 250; ++i)
        dialog.appendLog(QStringLiteral("b %1").arg(i));
    EXPECT_EQ(logTexts(dialog).size(), 250);
    dialog.appendLog(QStringLiteral("after the page"));
    EXPECT_EQ(logTexts(dialog), QStringList{QStringLiteral("after the page")});
}

TEST_F(SelfTestDialog, ATickWhileAnOperationRunsDoesNothing)
{
    ZAutomaticTestingDlg dialog;
    dialog.operationBox(49)->setChecked(true);
    child<QPushButton>(dialog, "btnStart")->click();
    auto *log = child<QTextBrowser>(dialog, "outText");
    // The operation's own log line lets a tick in, as a nested event loop would
    int nested = 0;
    const QMetaObject::Connection inside = QObject::connect(log, &QTextBrowser::textChanged, [&] {
        if (logTexts(dialog).last().startsWith(QStringLiteral("打开工程")) && nested++ == 0)
            dialog.slotTimeOut();
    });
    dialog.slotTimeOut();
    QObject::disconnect(inside);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(dialog.ticks(), 1) << "the nested tick was dropped";
    EXPECT_EQ(logTexts(dialog).filter(QStringLiteral("---->")).size(), 1);
    EXPECT_EQ(logTexts(dialog).filter(QStringLiteral("打开工程")).size(), 1);
    dialog.slotTimeOut();
    EXPECT_EQ(dialog.ticks(), 2) << "the next tick runs again";
    // Inside a wait of the program (a queued command waiting for a switch) a tick does nothing
    {
        const ZReadyWait::Running waiting;
        dialog.slotTimeOut();
    }
    EXPECT_EQ(dialog.ticks(), 2) << "the tick inside the wait was dropped";
    dialog.slotTimeOut();
    EXPECT_EQ(dialog.ticks(), 3);
}

} // namespace
