#include <gtest/gtest.h>

#include <QProcess>
#include <QTableWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>
#include <QLabel>
#include <QTimeEdit>
#include <QRadioButton>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTableWidget>
#include <QTimer>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "panelfixture.h"
#include "platform/ndi/Processing.NDI.Lib.h"
#include "surfaces/dialogs/settings/streamcastdlg.h"
#include "platform/spout/SpoutLibrary.h"
#include "surfaces/dialogs/media/zaddspoutwidget.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/media/zndimediaitem.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/media/st_playlistparam.h"
#include "kinds/items/playlist/zplaylistsettingdlg.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/mediapanels/zscreencapaturewidget.h"
#include "base/core/zdatapack.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "surfaces/views/zselectscreenregion.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "model/media/zspoutmediaitem.h"
#include "surfaces/mediapanels/zsubtitle.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "zvdialoganswer.h"
#include "base/core/zmessages.h"

namespace {

// Once a frame dialog holding a Content is up: fill lets the test set its fields, then the
// button ends the dialog. The timer belongs to the test, so a dialog that never opens leaves
// nothing running.
template <class Content>
void answerSourceDialog(QTimer *timer, std::function<void(Content *)> fill, ZFrameDialog::StandardButton button)
{
    timer->disconnect();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fill, button] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
        if (!dialog && modal)
            dialog = qobject_cast<ZFrameDialog *>(modal);
        auto *content = dialog ? dialog->findChild<Content *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        if (fill)
            fill(content);
        dialog->button(button)->click();
    });
    timer->start();
}

class LibrarySources : public paneltest::LibraryPanelTest
{
protected:
    void SetUp() override
    {
        LibraryPanelTest::SetUp();
        media = manager->topGroup(1);
        panel->onSwitchTab(media);
    }
    void TearDown() override
    {
        timer.stop();
        LibraryPanelTest::TearDown();
    }
    // The items of the media group of the class, once queued commands have run.
    template <class Item>
    QList<Item *> itemsOf()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QList<Item *> found;
        for (ZMediaNode *node : media->children()) {
            if (auto *item = dynamic_cast<Item *>(node))
                found << item;
        }
        return found;
    }

    QTimer timer;
    ZMediaGroup *media = nullptr;
};

TEST_F(LibrarySources, SubtitlesAreAddedUnderTheProposedIdUnlessEmptiedOrCancelled)
{
    QString proposed;
    answerSourceDialog<ZSubtitle>(&timer, [&proposed](ZSubtitle *content) {
        st_SubtitleMediaStru record;
        content->getParam(&record);
        proposed = record.resourceid;
        content->textEdit()->setPlainText(QStringLiteral("Welcome"));
    }, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addSubtitleMedia());
    QList<ZSubtitleMediaItem *> added = itemsOf<ZSubtitleMediaItem>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_EQ(added.first()->guid(), proposed);
    EXPECT_EQ(added.first()->settings().text, QStringLiteral("Welcome"));
    EXPECT_EQ(added.first()->settings().font.pointSize(), 40);

    answerSourceDialog<ZSubtitle>(&timer, [](ZSubtitle *content) { content->textEdit()->clear(); }, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addSubtitleMedia());
    answerSourceDialog<ZSubtitle>(&timer, {}, ZFrameDialog::Cancel);
    EXPECT_FALSE(panel->menufun_addSubtitleMedia());
    EXPECT_EQ(itemsOf<ZSubtitleMediaItem>().size(), 1);
}

// The subtitle dialog opens with the keys in its text: what is typed at once replaces the
// proposed "请输入内容" and becomes the new subtitle
TEST_F(LibrarySources, ASubtitleTypedAtOnceReplacesTheProposedText)
{
    QTextEdit *typedInto = nullptr;
    int looks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        auto *content = frame ? qobject_cast<ZSubtitle *>(frame->centralWidgetValue()) : nullptr;
        // A dialog that never hands the text the keys gets the typing wherever they are
        if (!content || (QApplication::focusWidget() != content->textEdit() && ++looks < 200))
            return;
        timer.stop();
        typedInto = qobject_cast<QTextEdit *>(QApplication::focusWidget());
        if (QApplication::focusWidget())
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Welcome"));
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer.start(10);
    EXPECT_TRUE(panel->menufun_addSubtitleMedia());
    timer.disconnect();
    QList<ZSubtitleMediaItem *> added = itemsOf<ZSubtitleMediaItem>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_NE(typedInto, nullptr);
    EXPECT_EQ(added.first()->settings().text, QStringLiteral("Welcome"));
}

TEST_F(LibrarySources, CaptureRegionsParseFourIntegersOrNothing)
{
    struct Case
    {
        QString text;
        QList<int> values;
    };
    const Case cases[] = {
        {QStringLiteral("10,20,110,220"), {10, 20, 110, 220}},
        {QStringLiteral(" 1, 2 ,3,4"), {1, 2, 3, 4}},
        {QStringLiteral("1,2,3"), {0, 0, 0, 0}},
        {QStringLiteral("1,2,3,4,5"), {0, 0, 0, 0}},
        {QStringLiteral("a,2,3,4"), {0, 0, 0, 0}},
        {QString(), {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseCaptureRegion(c.text), c.values) << c.text.toStdString();
}

TEST_F(LibrarySources, ScreenCapturesArePresetAddedAndEditedFromAChosenRegion)
{
    int mode = -1;
    QString target;
    st_ScreenShotMediaStru shown;
    answerSourceDialog<ZScreenCapatureWidget>(&timer, [&](ZScreenCapatureWidget *content) {
        mode = content->editMode();
        target = content->editGuid();
        shown = content->toRecord();
        EXPECT_NE(content->frameDialog(), nullptr);
    }, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addScreenShoot(0, QStringLiteral("Left half"), QStringLiteral("10,20,110,220"), false));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(target, QStringLiteral("NULL"));
    EXPECT_EQ(shown.captureRect, QRect(10, 20, 100, 200));
    EXPECT_FALSE(shown.fullScreen);
    QList<ZScreenShotMediaItem *> added = itemsOf<ZScreenShotMediaItem>();
    ASSERT_EQ(added.size(), 1);
    ZScreenShotMediaItem *capture = added.first();
    EXPECT_EQ(capture->settings().captureRect, QRect(10, 20, 100, 200));
    EXPECT_EQ(capture->settings().name, QStringLiteral("Left half"));

    // An edit region names the item: its settings change at once, no item is added
    answerSourceDialog<ZScreenCapatureWidget>(&timer, [&](ZScreenCapatureWidget *content) {
        mode = content->editMode();
        target = content->editGuid();
    }, ZFrameDialog::Ok);
    zmsg::post<ZMsg::RegionResult>(
        nullptr,
        ZSelectScreenRegionResult(0, QStringLiteral("Top"), QStringLiteral("0,0,64,48"), 1, capture->guid(), false),
        true);
    QCoreApplication::processEvents();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(target, capture->guid());
    EXPECT_EQ(capture->settings().captureRect, QRect(0, 0, 64, 48));
    EXPECT_EQ(itemsOf<ZScreenShotMediaItem>().size(), 1);

    // An add region runs the add; Cancel adds nothing
    answerSourceDialog<ZScreenCapatureWidget>(&timer, {}, ZFrameDialog::Cancel);
    zmsg::post<ZMsg::RegionResult>(
        nullptr, ZSelectScreenRegionResult(0, QString(), QStringLiteral("1,2"), 0, QString(), true), true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(itemsOf<ZScreenShotMediaItem>().size(), 1);
}

TEST(StreamcastNames, TheNameColumnShowsTheTextInsideTheParentheses)
{
    const struct
    {
        const char *full;
        const char *shown;
    } cases[] = {{"STUDIO-PC (Camera 1)", "Camera 1"}, {"PLAIN", "PLAIN"}, {"A (b (c))", "b (c)"}, {"X (", ""},
                 {"<b>HOST</b> (<i>x</i>)", "<i>x</i>"}};
    for (const auto &c : cases)
        EXPECT_EQ(StreamcastDlg::shownName(QString::fromUtf8(c.full)), QString::fromUtf8(c.shown)) << c.full;
}

TEST_F(LibrarySources, NdiSourcesFoundOnTheNetworkBecomeMedia)
{
    qputenv("ZV_NDI_TRANSPORT", "loopback");
    ASSERT_TRUE(NDIlib_initialize());
    // Ok without a row (no sender yet): nothing is added
    bool fresh = false;
    answerSourceDialog<StreamcastDlg>(&timer, [&fresh](StreamcastDlg *content) {
        QTableWidget *table = content->sourceTable();
        fresh = table->rowCount() == 5 && table->columnCount() == 2
            && table->horizontalHeaderItem(0)->text() == QStringLiteral("IP")
            && table->horizontalHeaderItem(1)->text() == QStringLiteral("名称")
            && content->displayNameEdit()->text() == QStringLiteral("NDI网络屏幕");
    }, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addNDIFile());
    EXPECT_TRUE(fresh);
    EXPECT_TRUE(itemsOf<ZNdiMediaItem>().isEmpty());

    // A sender on the network: the finder's source fills the table; the chosen row becomes an NDI item
    NDIlib_send_create_t settings{"Camera 1", nullptr, false, false};
    NDIlib_send_instance_t sender = NDIlib_send_create(&settings);
    ASSERT_NE(sender, nullptr);
    const NDIlib_source_t *announced = NDIlib_send_get_source_name(sender);
    const QString fullName = QString::fromUtf8(announced->p_ndi_name);
    const QString address = QString::fromUtf8(announced->p_url_address);
    QString shown;
    answerSourceDialog<StreamcastDlg>(&timer, [&](StreamcastDlg *content) {
        QTableWidget *table = content->sourceTable();
        ASSERT_TRUE(zvtest::waitUntil(
            [table] { return table->rowCount() == 1 && table->item(0, 1) != nullptr; }, 10000));
        shown = table->item(0, 1)->text();
        EXPECT_EQ(table->item(0, 0)->text(), address);
        EXPECT_EQ(table->item(0, 1)->data(Qt::UserRole).toString(), fullName);
        table->selectRow(0);
        content->displayNameEdit()->setText(QStringLiteral("   "));
    }, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addNDIFile());
    EXPECT_EQ(shown, StreamcastDlg::shownName(fullName));
    QList<ZNdiMediaItem *> added = itemsOf<ZNdiMediaItem>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first()->path(), QStringLiteral("NDI:%1,%2").arg(fullName, address));
    // A blank name falls back to the default one
    EXPECT_EQ(added.first()->name(), QStringLiteral("NDI网络屏幕"));
    NDIlib_send_destroy(sender);
    NDIlib_destroy();
}

namespace {
// A Spout sender in a process of its own (the producer the render tests use), alive until the
// object goes.
class ChildSpoutSender
{
public:
    ChildSpoutSender(const QString &name, int width, int height)
    {
        m_process.setProgram(QStringLiteral(ZV_SOURCES_PRODUCER));
        m_process.setArguments({QStringLiteral("spout"), name, QString::number(width), QString::number(height),
                                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("normal")});
        m_process.start();
    }
    ~ChildSpoutSender()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // Until the sender has shown its picture.
    bool waitReady()
    {
        QByteArray said;
        while (!said.contains("done") && m_process.waitForReadyRead(10000))
            said += m_process.readAllStandardOutput();
        return said.contains("done");
    }

private:
    QProcess m_process;
};

int rowOfSender(const QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return row;
    }
    return -1;
}
} // namespace

TEST(SpoutList, TheSendersOfOtherProcessesAreListedWithTheirSizesInSixRowsAtLeast)
{
    const QString name = QStringLiteral("zv-list-%1").arg(QCoreApplication::applicationPid());
    ChildSpoutSender sender(name, 64, 48);
    ASSERT_TRUE(sender.waitReady());
    ZAddSpoutWidget widget;
    EXPECT_EQ(widget.objectName(), QStringLiteral("ZAddSpoutWidget"));
    QTableWidget *table = widget.senderTable();
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("  名称"));
    auto *refresh = widget.findChild<QAbstractButton *>(QStringLiteral("btn_Refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->toolTip(), QStringLiteral("刷新"));
    EXPECT_GE(table->rowCount(), 6);
    const int row = rowOfSender(table, name);
    ASSERT_GE(row, 0) << "the child's sender is listed";
    EXPECT_EQ(table->item(row, 0)->data(Qt::UserRole).toSize(), QSize(64, 48));
    EXPECT_EQ(widget.nameEdit()->text(), ZSpoutMediaItem::defaultName());

    EXPECT_TRUE(widget.selectedSender().senderName.isEmpty()) << "nothing selected: nothing chosen";
    table->selectRow(row);
    struct Case
    {
        QString typed;
        QString name;
    };
    const Case cases[] = {{QStringLiteral("  Stage  "), QStringLiteral("Stage")},
                          {QStringLiteral("   "), ZSpoutMediaItem::defaultName()},
                          {QString(), ZSpoutMediaItem::defaultName()}};
    for (const Case &c : cases) {
        widget.nameEdit()->setText(c.typed);
        const st_SpoutSenderStru chosen = widget.selectedSender();
        EXPECT_EQ(chosen.senderName, name);
        EXPECT_EQ(chosen.name, c.name) << c.typed.toStdString();
        EXPECT_EQ(chosen.width, 64) << "the sender's size whatever the name";
        EXPECT_EQ(chosen.height, 48);
    }

    // Eight more senders (of this process's own library objects): the table grows
    std::vector<SPOUTLIBRARY *> more;
    for (int i = 0; i < 8; ++i) {
        more.push_back(GetSpout());
        EXPECT_TRUE(more.back()->CreateSender(QStringLiteral("%1-%2").arg(name).arg(i).toUtf8().constData(), 8, 8));
    }
    refresh->click();
    EXPECT_GE(table->rowCount(), 9);
    EXPECT_TRUE(table->selectedItems().isEmpty()) << "a refresh loses the selection";
    for (int i = 0; i < 8; ++i)
        EXPECT_GE(rowOfSender(table, QStringLiteral("%1-%2").arg(name).arg(i)), 0) << i;
    for (SPOUTLIBRARY *library : more)
        library->Release();
    refresh->click();
    EXPECT_EQ(rowOfSender(table, QStringLiteral("%1-0").arg(name)), -1) << "a sender that stopped is gone";
}

TEST_F(LibrarySources, SpoutSendersAreAddedOnOkOnly)
{
    const QString name = QStringLiteral("zv-add-%1").arg(QCoreApplication::applicationPid());
    ChildSpoutSender sender(name, 32, 16);
    ASSERT_TRUE(sender.waitReady());
    const auto choose = [name](ZAddSpoutWidget *content) {
        content->senderTable()->selectRow(rowOfSender(content->senderTable(), name));
    };
    answerSourceDialog<ZAddSpoutWidget>(&timer, choose, ZFrameDialog::Cancel);
    EXPECT_FALSE(panel->menufun_addSpoutFile());
    EXPECT_TRUE(itemsOf<ZSpoutMediaItem>().isEmpty());

    answerSourceDialog<ZAddSpoutWidget>(&timer, {}, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addSpoutFile());
    EXPECT_TRUE(itemsOf<ZSpoutMediaItem>().isEmpty()) << "no sender selected";

    answerSourceDialog<ZAddSpoutWidget>(&timer, choose, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addSpoutFile());
    QList<ZSpoutMediaItem *> added = itemsOf<ZSpoutMediaItem>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first()->path(), name);
    EXPECT_EQ(added.first()->name(), QStringLiteral("Spout-1")) << "the first free Spout name";
}

TEST_F(LibrarySources, PlayListGroupsAskNothingAndAddNothing)
{
    panel->onSwitchTab(manager->topGroup(2));
    int opened = 0;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&opened] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++opened;
            modal->reject();
        }
    });
    timer.start();
    const std::function<bool()> adds[] = {
        [this] { return panel->menufun_addSubtitleMedia(); },
        [this] { return panel->menufun_addScreenShoot(-1, QString(), QString(), true); },
        [this] { return panel->menufun_addNDIFile(); },
        [this] { return panel->menufun_addSpoutFile(); },
    };
    for (const auto &add : adds)
        EXPECT_TRUE(add());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(manager->itemsOfTypes(0x10 | 0x8 | 0x800000 | 0x40000000).size(), 0);
}

TEST_F(LibrarySources, AWebPageIsAddedToTheShownGroupWithNoDialogOnTheDefaultPage)
{
    zvtest::MessageLog<ZMsg::RevealItems> messages;
    EXPECT_TRUE(panel->menufun_addBrowser());
    EXPECT_TRUE(manager->itemsOfTypes(0x1000).isEmpty()) << "queued, not run at once";
    QList<ZBrowserMediaItem *> added = itemsOf<ZBrowserMediaItem>();
    ASSERT_EQ(added.size(), 1);
    ZBrowserMediaItem *page = added.first();
    EXPECT_EQ(page->mediaType(), 0x1000);
    EXPECT_EQ(manager->findItem(page->guid()), page);
    EXPECT_EQ(page->browserParams().key, page->guid()) << "the frames are keyed by the item";
    EXPECT_FALSE(page->browserParams().hidden) << "shown on the host that added it";
    EXPECT_EQ(page->path(), BrowserParams::defaultStartPage());
    EXPECT_TRUE(messages.of<ZMsg::RevealItems>().isEmpty()) << "a web page is not announced with 1612";

    EXPECT_TRUE(panel->menufun_addBrowser());
    EXPECT_EQ(itemsOf<ZBrowserMediaItem>().size(), 2) << "each add makes a new page under a new GUID";
}

TEST_F(LibrarySources, PlayListsAreComposedInTheirDialogAndAddedToThePlayListLibrary)
{
    ZMediaItemBase *picture = addClip(media, "still.png", "picture", 4);
    ASSERT_TRUE(picture);
    ZMediaGroup *playlists = manager->topGroup(2);
    panel->onSwitchTab(playlists);
    const auto compose = [picture](ZPlayListSettingDlg *content) {
        QTreeWidget *library = content->mediaTree();
        for (int i = 0; i < library->topLevelItemCount(); ++i) {
            if (library->topLevelItem(i)->data(0, Qt::UserRole).toString() == picture->guid())
                library->topLevelItem(i)->setSelected(true);
        }
        content->onMoveToRight();
        content->findChild<QLineEdit *>("lineEdit_name")->setText("lobby");
        content->findChild<QCheckBox *>("chkMatchingSystemTime")->setChecked(true);
    };

    answerSourceDialog<ZPlayListSettingDlg>(&timer, compose, ZFrameDialog::Cancel);
    EXPECT_TRUE(panel->menufun_addPlayList());
    answerSourceDialog<ZPlayListSettingDlg>(&timer, {}, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addPlayList());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(playlists->children().isEmpty()) << "cancelled, then empty: nothing is added";

    answerSourceDialog<ZPlayListSettingDlg>(&timer, compose, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addPlayList());
    ASSERT_TRUE(waitFor([playlists] { return playlists->children().size() == 1; }));
    auto *list = qobject_cast<ZPlayListMediaItem *>(playlists->children().first());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->name(), "lobby");
    EXPECT_TRUE(list->matchingSystemTime());
    EXPECT_EQ(list->entryGuids(), QStringList{picture->guid()});
    EXPECT_EQ(list->duration(), picture->duration() < 1 ? 60000 : picture->duration()) << "the entry's default time";

    // Editing the list opens the dialog on its entries.
    ZPlayListSettingDlg again;
    again.setParam(static_cast<ZMediaItemBase *>(list));
    EXPECT_EQ(again.playTree()->topLevelItemCount(), 1);
    EXPECT_EQ(again.findChild<QLineEdit *>("lineEdit_name")->text(), "lobby");
    st_PlayListParam record;
    again.getParam(&record);
    ASSERT_EQ(record.file.size(), 1);
    EXPECT_EQ(record.file.first().resourceid, picture->guid());
    EXPECT_TRUE(record.matchingSystemTime);
}

namespace {
QTreeWidgetItem *libraryRowOf(QTreeWidget *tree, const QString &guid)
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows << tree->topLevelItem(i);
    while (!rows.isEmpty()) {
        QTreeWidgetItem *row = rows.takeFirst();
        if (row->data(0, Qt::UserRole).toString() == guid)
            return row;
        for (int i = 0; i < row->childCount(); ++i)
            rows << row->child(i);
    }
    return nullptr;
}
} // namespace

TEST_F(LibrarySources, ThePlayListDialogEditsEachEntrysTimeAndTheLaterPicturesTogether)
{
    ZMediaItemBase *clip = addClip(media, "clip.mp4", "silent", 1);
    ZMediaGroup *stills = addGroup(media, "stills", 1);
    QList<ZMediaItemBase *> pictures;
    for (int i = 0; i < 4; ++i)
        pictures << addClip(stills, QStringLiteral("p%1.png").arg(i), "picture", 4);
    ASSERT_TRUE(clip && pictures.size() == 4 && pictures.last());
    clip->info().duration = 0;

    auto *content = new ZPlayListSettingDlg;
    ZFrameDialog frame(QStringLiteral("添加播放列表"), content,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), nullptr, false);
    frame.initDialog(nullptr);
    QTreeWidget *library = content->mediaTree();
    QTreeWidget *play = content->playTree();
    const auto add = [&](ZMediaNode *node) {
        library->clearSelection();
        QTreeWidgetItem *row = libraryRowOf(library, node->guid());
        ASSERT_TRUE(row) << node->guid().toStdString();
        row->setSelected(true);
        content->onMoveToRight();
    };
    add(stills);
    EXPECT_EQ(play->topLevelItemCount(), 0) << "a group adds nothing";
    add(clip);
    add(clip);
    ASSERT_EQ(play->topLevelItemCount(), 2) << "the same item twice: two rows";
    QTreeWidgetItem *video = play->topLevelItem(0);
    EXPECT_EQ(video->data(2, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(video->data(2, Qt::UserRole + 1).toInt(), 1);
    EXPECT_EQ(video->data(2, Qt::UserRole + 2).toLongLong(), 60000) << "no recorded duration: a minute";
    EXPECT_EQ(video->text(2), QStringLiteral("00:01:00"));
    EXPECT_EQ(video->text(1), QStringLiteral("[") + media->name() + QStringLiteral("]clip.mp4"));

    // By passes: 3 passes, the duration kept
    play->setCurrentItem(video);
    content->onPlayTreeItemClicked(video, 1);
    auto *byTimes = content->findChild<QRadioButton *>(QStringLiteral("radioButton_times"));
    auto *times = content->findChild<QSpinBox *>(QStringLiteral("spinBox_times"));
    ASSERT_TRUE(byTimes && times);
    byTimes->click();
    times->setValue(3);
    EXPECT_EQ(video->text(2), QStringLiteral("3次"));
    EXPECT_EQ(video->data(2, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(video->data(2, Qt::UserRole + 1).toInt(), 3);
    EXPECT_EQ(video->data(2, Qt::UserRole + 2).toLongLong(), 60000);

    // Four pictures: the second's stay time, with the box checked, goes to the third and fourth
    for (ZMediaItemBase *picture : pictures)
        add(picture);
    ASSERT_EQ(play->topLevelItemCount(), 6);
    QTreeWidgetItem *second = play->topLevelItem(3);
    play->setCurrentItem(second);
    content->onPlayTreeItemClicked(second, 1);
    auto *same = content->findChild<QCheckBox *>(QStringLiteral("checkBox_UseSamePlayTime"));
    auto *remain = content->findChild<QTimeEdit *>(QStringLiteral("timeEdit_remainTime"));
    ASSERT_TRUE(same && remain);
    same->click();
    remain->setTime(QTime(0, 0, 7));
    const qint64 before = play->topLevelItem(2)->data(2, Qt::UserRole + 2).toLongLong();
    for (int row = 3; row < 6; ++row)
        EXPECT_EQ(play->topLevelItem(row)->data(2, Qt::UserRole + 2).toLongLong(), 7000) << row;
    EXPECT_EQ(play->topLevelItem(5)->text(2), QStringLiteral("00:00:07"));
    EXPECT_NE(before, 7000) << "the first picture is left as it was";
    EXPECT_EQ(play->topLevelItem(0)->data(2, Qt::UserRole + 2).toLongLong(), 60000) << "videos are left";

    // A stored 25 hours shows modulo a day in the editor and stays stored until edited
    second->setData(2, Qt::UserRole + 2, qint64(25) * 3600 * 1000);
    content->onPlayTreeItemClicked(second, 1);
    EXPECT_EQ(remain->time(), QTime(1, 0));
    EXPECT_EQ(second->data(2, Qt::UserRole + 2).toLongLong(), qint64(25) * 3600 * 1000);

    // Move up on the first row does nothing; the name: blanks turn Ok off, text around blanks is kept
    play->setCurrentItem(play->topLevelItem(0));
    content->onMoveUp();
    EXPECT_EQ(play->topLevelItem(0), video);
    auto *name = content->findChild<QLineEdit *>(QStringLiteral("lineEdit_name"));
    auto *tip = content->findChild<QLabel *>(QStringLiteral("tip"));
    ASSERT_TRUE(name && tip);
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(frame.button(ZFrameDialog::Ok)->isEnabled());
    EXPECT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->text(), QStringLiteral("名称不能为空"));
    name->setText(QStringLiteral(" lobby "));
    EXPECT_TRUE(frame.button(ZFrameDialog::Ok)->isEnabled());
    EXPECT_TRUE(tip->isHidden());
    st_PlayListParam record;
    content->getParam(&record);
    EXPECT_EQ(record.name, QStringLiteral(" lobby "));
    ASSERT_EQ(record.file.size(), 6);
    EXPECT_EQ(record.file.at(0).playTimeType, 0);
    EXPECT_EQ(record.file.at(0).times, 3);

    // Removing every row leaves the editor hidden
    play->selectAll();
    content->onMoveToLeft();
    EXPECT_EQ(play->topLevelItemCount(), 0);
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("frame"))->isHidden());
}

TEST_F(LibrarySources, ImageSequencesAreAskedForAFolderOfPicturesAndAdded)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("frames"));
    const QString frames = folder.filePath("frames");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=blue:size=64x64", "-frames:v", "3",
                           QDir(frames).filePath("f%03d.png")}));
    const auto choose = [frames](QSpinBox *rate) {
        EXPECT_EQ(rate->value(), 30);
        rate->setValue(12);
        rate->parentWidget()->findChild<QLineEdit *>("lineEdit_folder")->setText(frames);
    };
    answerSourceDialog<QSpinBox>(&timer, choose, ZFrameDialog::Cancel);
    EXPECT_TRUE(panel->menufun_addSOFrames());
    EXPECT_TRUE(itemsOf<ZSOFramesMediaItem>().isEmpty());

    answerSourceDialog<QSpinBox>(&timer, choose, ZFrameDialog::Ok);
    EXPECT_TRUE(panel->menufun_addSOFrames());
    const QList<ZSOFramesMediaItem *> added = itemsOf<ZSOFramesMediaItem>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first()->path(), frames);
    EXPECT_EQ(added.first()->fps(), 12);
}

TEST_F(LibrarySources, AnImageSequenceFolderMustExistAndHoldPictures)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("empty"));
    const QStringList tries{QString(), folder.filePath("absent"), folder.filePath("empty")};
    QStringList seen;
    int step = 0;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *frame = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
        auto *rate = frame ? frame->findChild<QSpinBox *>("spinBox_fps") : nullptr;
        if (!rate)
            return;
        if (step == tries.size()) {
            timer.stop();
            frame->button(ZFrameDialog::Cancel)->click();
            return;
        }
        rate->parentWidget()->findChild<QLineEdit *>("lineEdit_folder")->setText(tries.at(step++));
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        frame->button(ZFrameDialog::Ok)->click();
    });
    timer.start();
    EXPECT_TRUE(panel->menufun_addSOFrames());
    EXPECT_EQ(step, 3) << "each refusal keeps the dialog open";
    for (const QString &refusal : {"路径不能为空", "路径不存在或者路径非目录", "目录中没有图片资源"})
        EXPECT_TRUE(seen.contains(refusal)) << refusal.toStdString();
    EXPECT_TRUE(itemsOf<ZSOFramesMediaItem>().isEmpty());
}

// The capture settings: the display list, full screen as the display's size, a typed region
// packed as its edges, the field and name limits, and "捕获" that does nothing without a frame.
// Every field of the form shows whole: 22 pixels high inside its row
TEST_F(LibrarySources, TheCaptureSettingsShowEachFieldWholeInItsRow)
{
    ZScreenCapatureWidget content;
    content.show();
    QCoreApplication::processEvents();
    for (const QString &name : {QStringLiteral("lineEdit_Name"), QStringLiteral("cmb_Screens"), QStringLiteral("btn_Full"),
                                QStringLiteral("lineEdit_X"), QStringLiteral("lineEdit_Y"), QStringLiteral("lineEdit_W"),
                                QStringLiteral("lineEdit_H")}) {
        const QWidget *field = content.findChild<QWidget *>(name);
        ASSERT_TRUE(field) << qPrintable(name);
        EXPECT_EQ(field->height(), 22) << qPrintable(name);
        const QWidget *row = field->parentWidget() == &content ? nullptr : field->parentWidget();
        const QRect inRow = row ? field->geometry() : QRect();
        if (row)
            EXPECT_TRUE(row->rect().contains(inRow)) << qPrintable(name) << " clipped by its row";
    }
}

TEST_F(LibrarySources, TheCaptureSettingsListTheDisplaysAndPackTheRegionAsItsEdges)
{
    ZScreenCapatureWidget content;
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    ASSERT_EQ(content.screenBox()->count(), screens.size());
    const QSize first = ZScreenCapatureWidget::displaySize(0);
    EXPECT_EQ(content.screenBox()->itemText(0),
              QStringLiteral("1.%1(%2*%3%4)")
                  .arg(screens.at(0)->name())
                  .arg(first.width())
                  .arg(first.height())
                  .arg(screens.at(0) == QGuiApplication::primaryScreen() ? QStringLiteral("-主屏") : QString()));
    EXPECT_TRUE(content.fullButton()->isChecked());
    EXPECT_FALSE(content.findChild<QWidget *>(QStringLiteral("frame_6"))->isEnabled());
    EXPECT_EQ(content.regionEdit(2)->text(), QString::number(first.width())) << "the display's size at first";
    EXPECT_EQ(ZScreenCapatureWidget::displaySize(screens.size()), QSize());

    st_ScreenShotMediaStru whole = content.toRecord();
    ZDataPack wholePack;
    whole.pack(wholePack);
    EXPECT_EQ(wholePack.value(QStringLiteral("capatureRegion")).toString(),
              QStringLiteral("0,0,%1,%2").arg(first.width()).arg(first.height()));
    EXPECT_FALSE(whole.name.isEmpty()) << "a default name";

    content.partButton()->setChecked(true);
    EXPECT_TRUE(content.findChild<QWidget *>(QStringLiteral("frame_7"))->isEnabled());
    const char *typed[] = {"100", "50", "640", "360"};
    for (int i = 0; i < 4; ++i)
        content.regionEdit(i)->setText(QString::fromLatin1(typed[i]));
    content.nameEdit()->setText(QStringLiteral("  Stage left  "));
    const st_ScreenShotMediaStru part = content.toRecord();
    ZDataPack pack;
    part.pack(pack);
    EXPECT_EQ(pack.value(QStringLiteral("capatureRegion")).toString(), QStringLiteral("100,50,740,410"));
    EXPECT_FALSE(pack.value(QStringLiteral("fullScreen")).toBool());
    EXPECT_EQ(part.name, QStringLiteral("Stage left"));
    st_ScreenShotMediaStru back;
    back.unpack(pack);
    ZScreenCapatureWidget shown;
    shown.fromRecord(back);
    EXPECT_EQ(shown.regionEdit(2)->text(), QStringLiteral("640"));
    EXPECT_EQ(shown.regionEdit(3)->text(), QStringLiteral("360"));
    EXPECT_TRUE(shown.partButton()->isChecked());

    // 10000 and a 51st character cannot be typed
    content.regionEdit(0)->clear();
    QTest::keyClicks(content.regionEdit(0), QStringLiteral("10000"));
    EXPECT_EQ(content.regionEdit(0)->text(), QStringLiteral("1000"));
    content.nameEdit()->clear();
    QTest::keyClicks(content.nameEdit(), QString(51, QLatin1Char('n')));
    EXPECT_EQ(content.nameEdit()->text().size(), 50);
    content.nameEdit()->setText(QStringLiteral("   "));
    EXPECT_EQ(content.toRecord().name, ZScreenShotMediaItem::defaultName());

    // Region texts: exactly four parts, a part that is no number reads 0
    EXPECT_EQ(st_ScreenShotMediaStru::regionOf(QStringLiteral("10,20,30")), QRect());
    EXPECT_EQ(st_ScreenShotMediaStru::regionOf(QStringLiteral("10,20,,40")), QRect(10, 20, -10, 20));
    ZDataPack noFlag;
    noFlag.setValue(QStringLiteral("capatureRegion"), QStringLiteral("0,0,10,10"));
    st_ScreenShotMediaStru read;
    read.unpack(noFlag);
    EXPECT_FALSE(read.fullScreen) << "no flag reads as a region";

    // Without a hosting frame "捕获" opens no picker
    content.captureButton()->click();
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ZSelectScreenRegion *>(top) && top->isVisible());
}

TEST_F(LibrarySources, TheCaptureButtonChoosesTheRegionOnTheDisplayAndTheSettingsComeBackWithIt)
{
    // The add dialog: a region typed in, then "捕获" leaves it for the picker
    answerSourceDialog<ZScreenCapatureWidget>(&timer, [](ZScreenCapatureWidget *content) {
        content->nameEdit()->setText(QStringLiteral("Picked"));
        content->partButton()->setChecked(true);
        const int values[] = {10, 20, 100, 200};
        for (int i = 0; i < 4; ++i)
            content->regionEdit(i)->setText(QString::number(values[i]));
        content->captureButton()->click();
    }, ZFrameDialog::Cancel);
    EXPECT_TRUE(panel->menufun_addScreenShoot(-1, QString(), QString(), false));
    EXPECT_TRUE(itemsOf<ZScreenShotMediaItem>().isEmpty()) << "nothing is added before the region is chosen";
    ZSelectScreenRegion *picker = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([&picker] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<ZSelectScreenRegion *>(top); shown && shown->isVisible())
                picker = shown;
        }
        return picker != nullptr;
    }, 5000)) << "the picker covers the display";
    EXPECT_EQ(picker->startRegion(), QRect(10, 20, 100, 200));

    // Confirmed, the add dialog comes back with the region; Ok adds the capture
    st_ScreenShotMediaStru shown;
    answerSourceDialog<ZScreenCapatureWidget>(&timer, [&shown](ZScreenCapatureWidget *content) {
        shown = content->toRecord();
    }, ZFrameDialog::Ok);
    picker->confirmButton()->click();
    ASSERT_TRUE(zvtest::waitUntil([this] { return itemsOf<ZScreenShotMediaItem>().size() == 1; }, 5000));
    EXPECT_EQ(shown.name, QStringLiteral("Picked"));
    EXPECT_EQ(itemsOf<ZScreenShotMediaItem>().first()->settings().captureRect, QRect(10, 20, 100, 200));
}

} // namespace
