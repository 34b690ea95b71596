// The file-transfer page shows what the transfer channels report, host by host and file by file.
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QImage>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <cstdlib>

#include "surfaces/dialogs/panels/zfiletransferpage.h"
#include "surfaces/dialogs/panels/zfiletransferprogressitem.h"
#include "surfaces/dialogs/panels/zfiletransfertoplevelitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvscriptedclient.h"
#include "zvtestenv.h"

namespace filetransferpagetest {

using Page = ZFileTransferPage;

class FileTransferPage : public ::testing::Test
{
protected:
    // What the transfer channels report, in each report's form, delivered at once
    template <int Id, class... Payload>
    static void send(Payload &&...payload)
    {
        zmsg::post<Id>(nullptr, std::forward<Payload>(payload)..., false);
    }
    void addFiles(const QStringList &files) { send<ZMsg::TransferFiles>(Page::FilesAdded(host, files)); }
    void finish(const QString &file, bool succeeded, int error)
    {
        send<ZMsg::TransferFileDone>(Page::FileFinished(host, file, succeeded, error));
    }

    Page page{22};
    const QString host = QStringLiteral("10.1.2.3:5000");
};

TEST_F(FileTransferPage, RowsFollowTheReportsOfOneHost)
{
    addFiles({"/show/a.mp4", "/show/b.png", "/show/a.mp4"});
    ASSERT_EQ(page.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(page.tree()->topLevelItem(0)->childCount(), 2) << "one row per file";
    EXPECT_EQ(page.hostState(host), 0);
    send<ZMsg::TransferProgress>(Page::FileProgress(host, "/show/a.mp4", 40, 1000));
    EXPECT_EQ(page.fileInfo(host, "/show/a.mp4")->progress, 40);
    EXPECT_EQ(page.fileInfo(host, "/show/a.mp4")->speed, 1000);
    // Reports of another host or file change nothing
    send<ZMsg::TransferProgress>(Page::FileProgress("other:5000", "/show/a.mp4", 90, 0));
    send<ZMsg::TransferProgress>(Page::FileProgress(host, "/show/c.mp4", 90, 0));
    EXPECT_EQ(page.fileInfo(host, "/show/a.mp4")->progress, 40);

    QSignalSpy complete(&page, &Page::transferCompleteSignal);
    finish("/show/a.mp4", true, 0);
    finish("/show/b.png", true, 0);
    send<ZMsg::TransferHostDone>(host);
    EXPECT_EQ(page.fileInfo(host, "/show/a.mp4")->progress, 100);
    EXPECT_EQ(page.fileInfo(host, "/show/b.png")->state, 1);
    EXPECT_EQ(page.hostState(host), 1);
    EXPECT_EQ(complete.count(), 1);

    // A new synchronisation starts from an empty page
    send<ZMsg::SyncStarted>();
    EXPECT_EQ(page.tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(page.fileInfo(host, "/show/a.mp4"));
}

TEST_F(FileTransferPage, FailuresShowTheirReasonAndMarkTheHost)
{
    struct Case
    {
        int error;
        int fileState;
        int hostState;
    };
    const QList<Case> cases = {{0, 2, 2}, {1, 3, 3}, {2, 5, 2}, {3, 6, 2}, {9, 0, 2}};
    for (const Case &c : cases) {
        send<ZMsg::ProjectClosed>(QString());
        addFiles({"/show/a.mp4", "/show/b.png"});
        finish("/show/a.mp4", true, 0);
        finish("/show/b.png", false, c.error);
        send<ZMsg::TransferHostDone>(host);
        const TransferFileInfoPtr failed = page.fileInfo(host, "/show/b.png");
        ASSERT_TRUE(failed);
        EXPECT_TRUE(failed->failed) << c.error;
        EXPECT_EQ(failed->state, c.fileState) << c.error;
        EXPECT_EQ(page.hostState(host), c.hostState) << c.error;
    }
    EXPECT_EQ(Page::transferStateText(3), QStringLiteral("空间不足"));
    EXPECT_EQ(Page::transferStateText(6), QStringLiteral("请求超时"));
    EXPECT_TRUE(Page::transferStateText(7).isEmpty());
    // A later file list for the host puts it back in transfer
    addFiles({"/show/c.mp4"});
    EXPECT_EQ(page.hostState(host), 0);
}

TEST_F(FileTransferPage, ARowIsPaintedForEveryState)
{
    addFiles({"/show/a-very-long-file-name-that-does-not-fit.mp4", "/show/b.png"});
    send<ZMsg::TransferProgress>(Page::FileProgress(host, "/show/b.png", 50, 0));
    finish("/show/a-very-long-file-name-that-does-not-fit.mp4", false, 1);
    page.resize(600, 200);
    page.show();
    QCoreApplication::processEvents();
    const TransferFileInfoPtr half = page.fileInfo(host, "/show/b.png");
    ASSERT_TRUE(half && half->progressWidget);
    QImage picture(half->progressWidget->size(), QImage::Format_ARGB32);
    half->progressWidget->render(&picture);
    EXPECT_EQ(half->percentText, QStringLiteral("50%"));
    EXPECT_EQ(half->progressWidget->toolTip(), QStringLiteral("/show/b.png"));
    // The bar fills the left half
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(0x44, 0x73, 0xAE));
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(0x21, 0x27, 0x33));
}

// Whether the picture, laid over the background colour, shows somewhere inside the area of the shot
bool pictureShownIn(const QImage &shot, const QRect &area, const QImage &picture, QColor background)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int top = area.top(); top + argb.height() <= area.bottom() + 1; ++top) {
        for (int left = area.left(); left + argb.width() <= area.right() + 1; ++left) {
            bool same = true;
            for (int y = 0; same && y < argb.height(); ++y) {
                for (int x = 0; same && x < argb.width(); ++x) {
                    const QRgb p = argb.pixel(x, y);
                    const double a = qAlpha(p) / 255.0;
                    const QColor want(int(qRed(p) * a + background.red() * (1 - a) + 0.5),
                                      int(qGreen(p) * a + background.green() * (1 - a) + 0.5),
                                      int(qBlue(p) * a + background.blue() * (1 - a) + 0.5));
                    const QColor got = QColor::fromRgb(shot.pixel(left + x, top + y));
                    same = std::abs(got.red() - want.red()) <= 8 && std::abs(got.green() - want.green()) <= 8
                           && std::abs(got.blue() - want.blue()) <= 8;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

// A host row's branch shows the product's own open and closed pictures, not the platform's arrows
TEST_F(FileTransferPage, AHostRowsBranchShowsTheProductsPictures)
{
    addFiles({"/show/a.mp4"});
    page.resize(400, 200);
    page.show();
    QTreeWidget *tree = page.tree();
    QTreeWidgetItem *hostRow = tree->topLevelItem(0);
    ASSERT_TRUE(hostRow);
    struct Case
    {
        bool expanded;
        const char *picture;
    };
    const Case cases[] = {{true, ":/groupnavi/Resources/GroupNavi/btn_openfile3.png"},
                          {false, ":/groupnavi/Resources/GroupNavi/btn_closefile1.png"}};
    for (const Case &c : cases) {
        hostRow->setExpanded(c.expanded);
        QCoreApplication::processEvents();
        const QImage picture(QString::fromLatin1(c.picture));
        ASSERT_FALSE(picture.isNull()) << c.picture;
        QImage shot(tree->viewport()->size(), QImage::Format_ARGB32);
        tree->viewport()->render(&shot);
        const QRect row = tree->visualItemRect(hostRow);
        const QRect branch(0, row.top(), tree->indentation(), row.height());
        EXPECT_TRUE(pictureShownIn(shot, branch, picture, QColor(0x0B, 0x0B, 0x0B))) << c.picture;
    }
}

TEST_F(FileTransferPage, AFullTargetMarksTheHostWhateverTheOrderAndProgressStaysWithinBounds)
{
    // The failure before or after the full target in the host's map: the full target wins
    for (const QList<int> &errors : QList<QList<int>>{{0, 1}, {1, 0}, {1, -1}, {-1, 1}}) {
        send<ZMsg::ProjectClosed>(QString());
        addFiles({"/show/a.mp4", "/show/b.png"});
        finish("/show/a.mp4", errors.at(0) < 0, qMax(errors.at(0), 0));
        finish("/show/b.png", errors.at(1) < 0, qMax(errors.at(1), 0));
        send<ZMsg::TransferHostDone>(host);
        EXPECT_EQ(page.hostState(host), 3) << errors.at(0) << errors.at(1);
    }
    // A file still in transfer with the others complete: failed
    send<ZMsg::ProjectClosed>(QString());
    addFiles({"/show/a.mp4", "/show/b.png", "/show/c.png"});
    finish("/show/a.mp4", true, 0);
    finish("/show/c.png", true, 0);
    send<ZMsg::TransferHostDone>(host);
    EXPECT_EQ(page.hostState(host), 2);
    send<ZMsg::TransferProgress>(Page::FileProgress(host, "/show/b.png", 250, 0));
    EXPECT_EQ(page.fileInfo(host, "/show/b.png")->progress, 100);
}

class RetryPage : public FileTransferPage
{
protected:
    void SetUp() override
    {
        client.addHost(host, 8);
        ZSDNetwork::instance()->setClient(&client);
    }
    void TearDown() override { ZSDNetwork::instance()->setClient(nullptr); }
    ZFileTransferTopLevelItem *header(Page &shown) const
    {
        return qobject_cast<ZFileTransferTopLevelItem *>(shown.tree()->itemWidget(shown.tree()->topLevelItem(0), 0));
    }
    void failHost(Page &shown)
    {
        send<ZMsg::TransferFiles>(Page::FilesAdded(host, {"/show/a.mp4"}));
        send<ZMsg::TransferFileDone>(Page::FileFinished(host, "/show/a.mp4", false, 0));
        send<ZMsg::TransferHostDone>(host);
    }
    int requestsOf(int id) const
    {
        int count = 0;
        for (const ZvScriptedClient::Request &request : client.requests)
            count += request.id == id ? 1 : 0;
        return count;
    }
    ZvScriptedClient client;
};

TEST_F(RetryPage, TheHostRowMenuHoldsAndResumesTheTransfersToTheHost)
{
    send<ZMsg::TransferFiles>(Page::FilesAdded(host, {"/show/a.mp4"}));
    page.show();
    ASSERT_NE(header(page), nullptr);
    // A right click on the host's row
    const auto menuOfRow = [&]() -> QMenu * {
        for (QMenu *old : page.findChildren<QMenu *>())
            delete old;
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 10));
        QCoreApplication::sendEvent(header(page), &click);
        const QList<QMenu *> menus = page.findChildren<QMenu *>();
        return menus.size() == 1 && menus.first()->actions().size() == 1 ? menus.first() : nullptr;
    };
    const struct
    {
        const char *text;
        bool held;
    } steps[] = {{"暂停传输", true}, {"继续传输", false}, {"暂停传输", true}};
    for (const auto &step : steps) {
        QMenu *menu = menuOfRow();
        ASSERT_NE(menu, nullptr);
        QAction *action = menu->actions().first();
        EXPECT_EQ(action->text(), QString::fromUtf8(step.text));
        ASSERT_TRUE(action->isEnabled());
        const int before = client.held.size();
        action->trigger();
        ASSERT_TRUE(zvtest::waitUntil([&] { return client.held.size() == before + 1; }, 5000));
        EXPECT_EQ(client.held.last(), qMakePair(host, step.held));
        EXPECT_EQ(page.isHostPaused(host), step.held);
    }
    // Once the host's transfers ended there is nothing to hold
    send<ZMsg::TransferFileDone>(Page::FileFinished(host, "/show/a.mp4", true, 0));
    send<ZMsg::TransferHostDone>(host);
    EXPECT_FALSE(page.isHostPaused(host));
    QMenu *menu = menuOfRow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("暂停传输"));
    EXPECT_FALSE(menu->actions().first()->isEnabled());
}

TEST_F(RetryPage, OnlyModeEightOffersTheRetryAndItSendsTheProjectAndTheMissingFiles)
{
    failHost(page);
    ASSERT_NE(header(page), nullptr);
    EXPECT_FALSE(header(page)->retryButton()->isVisibleTo(&page)) << "mode 22";

    Page retrying(8);
    failHost(retrying);
    ASSERT_TRUE(header(retrying)->retryButton()->isVisibleTo(&retrying));
    EXPECT_EQ(header(retrying)->retryButton()->text(), QStringLiteral("重试"));
    client.answer = [](const QString &, int id, const ZDataPack &) -> QVariant {
        if (id == 10007)
            return true;
        if (id == 10009)
            return QStringList{"/show/a.mp4"};
        return QVariant();
    };
    header(retrying)->retryButton()->click();
    EXPECT_EQ(client.aborted, QStringList{host});
    EXPECT_EQ(requestsOf(11002), 1);
    EXPECT_EQ(requestsOf(10007), 1);
    EXPECT_EQ(requestsOf(10009), 1);
    ASSERT_EQ(client.files.size(), 1);
    EXPECT_EQ(client.files.at(0).second, QStringList{"/show/a.mp4"});
    EXPECT_EQ(retrying.tree()->topLevelItem(0)->childCount(), 0) << "the host's rows go";
    // A new file list hides the button again
    send<ZMsg::TransferFiles>(Page::FilesAdded(host, {"/show/a.mp4"}));
    EXPECT_FALSE(header(retrying)->retryButton()->isVisibleTo(&retrying));
}

TEST_F(RetryPage, APeerThatDoesNotConfirmTheProjectGetsTheTimeoutWarning)
{
    Page retrying(8);
    failHost(retrying);
    client.answer = [](const QString &, int, const ZDataPack &) { return QVariant(); };
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    header(retrying)->retryButton()->click();
    EXPECT_TRUE(seen.join('\n').contains(QStringLiteral("同步工程超时，请重试"))) << seen.join('|').toStdString();
    EXPECT_EQ(requestsOf(10009), 0);
    EXPECT_TRUE(client.files.isEmpty());
}

} // namespace filetransferpagetest
