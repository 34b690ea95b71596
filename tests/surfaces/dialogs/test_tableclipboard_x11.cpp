// The table clipboard against another program on the X server: xclip reads what the view copied
// and hands the view what it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"
#include "zvtestenv.h"

namespace tabletest {
namespace {

QByteArray xclipOut(const QString &target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", target});
    // The clipboard owner is this process: its event loop must answer while xclip waits
    zvtest::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 20000);
    return xclip.readAllStandardOutput();
}

TEST(TableClipboardX11, AnotherProgramReadsTheCopyAndGivesTextBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZTableView view;
    view.enableUndo();
    ZTableModel *model = view.tableModel();
    model->setData(model->index(0, 0), QStringLiteral("甲"));
    model->setData(model->index(0, 1), QStringLiteral("乙"));
    view.selectionModel()->select(QItemSelection(model->index(0, 0), model->index(0, 1)), QItemSelectionModel::ClearAndSelect);
    view.copy();
    EXPECT_EQ(QString::fromUtf8(xclipOut(QStringLiteral("UTF8_STRING"))), QStringLiteral("甲\t乙\n"));
    EXPECT_TRUE(xclipOut(QStringLiteral("text/html")).contains("甲")) << "the HTML form";
    EXPECT_TRUE(xclipOut(QStringLiteral("image/png")).startsWith("\x89PNG")) << "the image form";

    // Text from another program (xclip keeps the selection): two rows, a trailing line feed adds none
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-i", "-selection", "clipboard"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(QStringLiteral("丙\t丁\n戊\t己\n").toUtf8());
    xclip.closeWriteChannel();
    ASSERT_TRUE(zvtest::waitUntil([] {
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        return mime && mime->text().startsWith(QStringLiteral("丙")) && !mime->hasFormat(QStringLiteral("ZORVAN/TABLE-COPY"));
    }, 20000));
    view.selectionModel()->select(QItemSelection(model->index(3, 3), model->index(3, 3)), QItemSelectionModel::ClearAndSelect);
    view.paste();
    EXPECT_EQ(model->data(model->index(3, 3)).toString(), QStringLiteral("丙"));
    EXPECT_EQ(model->data(model->index(4, 4)).toString(), QStringLiteral("己"));
    EXPECT_FALSE(model->cells.contains({5, 3})) << "no empty row from the last line feed";
    // xclip serves the selection until it is ended
    xclip.kill();
    xclip.waitForFinished(5000);
}

} // namespace
} // namespace tabletest
