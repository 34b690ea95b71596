#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QFileInfo>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QDataStream>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>

#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/table/cmdaddtable.h"
#include "actions/media/cmdaddtimer.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/table/cmdtablesetting.h"
#include "panelfixture.h"
#include "kinds/items/device/zaddcapturemediadlg.h"
#include "zvcapturetree.h"
#include "surfaces/dialogs/media/zavpropertydlg.h"
#include <QComboBox>
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/boxbody/zboxbodysetter.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/dialogs/media/zpictureprogress.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterywidget.h"
#include "surfaces/dialogs/media/zmediaerrordialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "surfaces/mediapanels/zexcelclipper.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zofficepropertydialog.h"
#include "kinds/bridge/st_officemediastru.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <tuple>
#include "kinds/items/playlist/zplaylistpropertywidget.h"
#include "model/media/zfilemediaitem.h"
#include "surfaces/mediapanels/zpositivetime.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "surfaces/mediapanels/zvideosetwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zswitchdetector.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/arttext/zcolorfulwordsetter.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "surfaces/mediapanels/zsubtitle.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "surfaces/dialogs/editors/table/ztableform.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"
#include "kinds/items/table/ztablemediaitem.h"
#include "surfaces/mediapanels/zweatherdlg.h"
#include "kinds/items/weather/zweathermediaitem.h"
#include "kinds/items/weather/st_weathermediastru.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "base/core/zmessages.h"
#include "menurows.h"

using menurows::shownIn;
using menurows::tickedIn;
using namespace paneltest;

namespace {

// What a modal frame showed.
struct FrameSeen
{
    QString title;
    QString content;
    QList<int> buttons;
};

// The frame that runs modally now, or null.
ZFrameDialog *modalFrame()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return nullptr;
    auto *frame = qobject_cast<ZFrameDialog *>(modal);
    return frame ? frame : modal->findChild<ZFrameDialog *>();
}

// Ends the frame's modal run without a button.
void closeFrame()
{
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

QAbstractButton *buttonOf(ZFrameDialog *frame, ZFrameDialog::StandardButton which)
{
    for (QAbstractButton *button : frame->buttonRow()) {
        if (ZFrameDialog::standardButton(button) == which)
            return button;
    }
    return nullptr;
}

// Answers every modal frame that comes up while it lives: notes what it showed, then acts
// (clicks its buttons); without an action the frame is closed.
class FrameAnswerer
{
public:
    using Act = std::function<void(ZFrameDialog *)>;
    explicit FrameAnswerer(Act act = {}) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ZFrameDialog *frame = modalFrame();
            if (!frame || frame == m_last)
                return;
            m_last = frame;
            FrameSeen seen{frame->windowTitle(), QString(), {}};
            if (QWidget *content = frame->centralWidgetValue())
                seen.content = QString::fromLatin1(content->metaObject()->className());
            for (QAbstractButton *button : frame->buttonRow()) {
                if (!button->isHidden())
                    seen.buttons << int(ZFrameDialog::standardButton(button));
            }
            frames << seen;
            if (m_act)
                m_act(frame);
            else
                closeFrame();
        });
        m_timer.start();
    }
    QList<FrameSeen> frames;

private:
    Act m_act;
    QTimer m_timer;
    QPointer<ZFrameDialog> m_last;
};

class ItemDialogs : public ListViewTest
{
protected:
    // A loaded play list of one clip in the play-list library; null when it did not load.
    ZMediaItemBase *loadedPlaylist()
    {
        ZMediaItemBase *clip = addClip(media, "a.mp4", "silent", 1);
        ZMediaGroup *playlists = manager->topGroup(ZMediaManager::PlaylistGroupType);
        ZPlayListEntry entry{clip->path(), QStringLiteral("a"), {}};
        entry.property.length = 1000;
        ZMediaItemBase *playlist =
            manager->createPlaylist(playlists, ZSafeObjectRegistry::createGuid(), QStringLiteral("list"), {entry});
        return playlist && waitFor([playlist] { return playlist->initState() == 3; }) ? playlist : nullptr;
    }
    // A workbook whose sheet record (300 x 1500 pixels, rows of 100) lies in its cache, loaded
    void loadedWorkbook(ZExcelMediaItem **loaded)
    {
        st_OfficeMediaStru record;
        record.resourceid = ZSafeObjectRegistry::createGuid();
        record.name = QStringLiteral("book.xlsx");
        record.type = 0x8000;
        record.path = folder.filePath(record.name);
        {
            QFile book(record.path);
            ASSERT_TRUE(book.open(QIODevice::WriteOnly));
            book.write("a workbook of its own");
        }
        ExcelPageCache sheet;
        sheet.image = QImage(300, 1500, QImage::Format_ARGB32_Premultiplied);
        sheet.image.fill(QColor(10, 20, 30));
        sheet.columns = {300};
        for (int row = 1; row <= 15; ++row)
            sheet.rows.append(100.0 * row);
        {
            QFile cache(ZMD5CacheManager::instance()->officeCachePath(record.path));
            ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
            QDataStream stream(&cache);
            stream << sheet;
        }
        ZDataPack pack;
        record.pack(pack);
        auto *book = qobject_cast<ZExcelMediaItem *>(manager->createItemFromPack(media, pack));
        ASSERT_TRUE(book);
        ASSERT_TRUE(waitFor([this, book] { return manager->pendingInits() == 0 && book->initState() != 2; }));
        ASSERT_EQ(book->initState(), 3) << qPrintable(book->info().excp);
        *loaded = book;
    }

};

// "属性" and "设置" sent for an item (1001, 1002) open one dialog per page: the list answers only
// while it is the view on show
TEST_F(ItemDialogs, AHiddenListOpensNoDialogForThePropertiesMessage)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    video->info().excp = QStringLiteral("内核打开失败");
    video->setInitState(4);
    ASSERT_NE(rowOf(video), nullptr);
    FrameAnswerer answer([](ZFrameDialog *frame) { buttonOf(frame, ZFrameDialog::Ok)->click(); });
    const auto askProperties = [&] { zmsg::sendTo<ZMsg::ShowProperties>(view.get(), video, false); };
    view->hide();
    askProperties();
    zmsg::sendTo<ZMsg::ShowSettings>(view.get(), video, false);
    EXPECT_EQ(answer.frames.size(), 0) << "the hidden list opened a dialog";
    view->show();
    askProperties();
    ASSERT_EQ(answer.frames.size(), 1) << "the list on show opens it";
    EXPECT_EQ(answer.frames.first().title, QStringLiteral("属性"));
}

TEST_F(ItemDialogs, FailedItemsShowTheErrorViewFromBothEntries)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    video->info().excp = QStringLiteral("内核打开失败");
    video->setInitState(4);
    ZMediaListItemWidget *row = rowOf(video);
    QString shown;
    FrameAnswerer answer([&shown](ZFrameDialog *frame) {
        if (auto *error = qobject_cast<ZMediaErrorDialog *>(frame->centralWidgetValue()))
            shown = error->errorText();
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    row->menuExec(1385);
    row->menuExec(1386);
    ASSERT_EQ(answer.frames.size(), 2);
    for (const FrameSeen &seen : answer.frames) {
        EXPECT_EQ(seen.title, QStringLiteral("属性"));
        EXPECT_EQ(seen.content, QStringLiteral("ZMediaErrorDialog"));
        EXPECT_EQ(seen.buttons, QList<int>({ZFrameDialog::Ok}));
    }
    EXPECT_EQ(shown, QStringLiteral("内核打开失败"));
}

TEST_F(ItemDialogs, PropertiesShowTheFileViewForFilesAndPdfOnly)
{
    ZMediaItemBase *video = addClip(media, "clip.mp4", "silent", 1);
    ZMediaItemBase *pdf = addClip(media, "doc.png", "picture", 0x4000);
    pdf->setInitState(3);
    ZMediaItemBase *stream = addClip(media, "s.mp4", "silent", 0x80);
    stream->setInitState(3);
    QStringList values;
    FrameAnswerer answer([&values](ZFrameDialog *frame) {
        if (auto *view = qobject_cast<ZAVPropertyDlg *>(frame->centralWidgetValue()))
            values = view->values();
        closeFrame();
    });
    rowOf(video)->menuExec(1385);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("属性"));
    EXPECT_EQ(answer.frames.at(0).content, QStringLiteral("ZAVPropertyDlg"));
    EXPECT_TRUE(answer.frames.at(0).buttons.isEmpty()) << "a view without buttons";
    EXPECT_TRUE(values.contains(video->name()));
    EXPECT_TRUE(values.contains(QFileInfo(video->path()).path()));
    EXPECT_TRUE(values.contains(QStringLiteral("%1*%2").arg(video->info().width).arg(video->info().height)));

    rowOf(pdf)->menuExec(1385);
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(1).content, QStringLiteral("ZAVPropertyDlg")) << "PDF as the other documents";

    rowOf(stream)->menuExec(1385);
    rowOf(stream)->menuExec(1386);
    EXPECT_EQ(answer.frames.size(), 2) << "a network stream opens nothing";
}

TEST_F(ItemDialogs, APlaylistInUseOpensReadOnlyFromBothEntries)
{
    ZMediaItemBase *playlist = loadedPlaylist();
    ASSERT_TRUE(playlist);
    mediatest::Holder program;
    IZorvaneMedia *core = program.createCore(playlist, 0);
    ASSERT_TRUE(playlist->hasCore());
    int entries = -1;
    FrameAnswerer answer([&entries](ZFrameDialog *frame) {
        if (auto *list = qobject_cast<ZPlayListPropertyWidget *>(frame->centralWidgetValue()))
            entries = list->mediaTree()->topLevelItemCount();
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    ZMediaListItemWidget *row = rowOf(playlist);
    row->menuExec(1385);
    row->menuExec(1386);
    ASSERT_EQ(answer.frames.size(), 2);
    for (const FrameSeen &seen : answer.frames) {
        EXPECT_EQ(seen.title, QStringLiteral("播放列表 [引用中]"));
        EXPECT_EQ(seen.content, QStringLiteral("ZPlayListPropertyWidget"));
        EXPECT_EQ(seen.buttons, QList<int>({ZFrameDialog::Ok}));
    }
    EXPECT_EQ(entries, 1);
    program.releaseCore(playlist, core);
}

TEST_F(ItemDialogs, APlaylistNotInUseIsEditedAndOkRunsOneSetting)
{
    ZMediaItemBase *playlist = loadedPlaylist();
    ASSERT_TRUE(playlist);
    ASSERT_FALSE(playlist->hasCore());
    CommandPacks settings(253);
    bool accept = false;
    FrameAnswerer answer([&accept](ZFrameDialog *frame) {
        buttonOf(frame, accept ? ZFrameDialog::Ok : ZFrameDialog::Cancel)->click();
    });
    ZMediaListItemWidget *row = rowOf(playlist);
    row->menuExec(1386);
    EXPECT_EQ(settings.count(), 0) << "Cancel runs nothing";
    accept = true;
    row->menuExec(1385);
    ASSERT_EQ(answer.frames.size(), 2);
    for (const FrameSeen &seen : answer.frames) {
        EXPECT_EQ(seen.title, QStringLiteral("播放列表"));
        EXPECT_EQ(seen.content, QStringLiteral("ZPlayListSettingDlg"));
        EXPECT_EQ(seen.buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel}));
    }
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), playlist->guid());
    auto *list = qobject_cast<ZPlayListMediaItem *>(playlist);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->playItems().size(), 1) << "the entry the dialog was given comes back";
}

TEST_F(ItemDialogs, EachLedCabinetApplyRunsOneSettingAndStays)
{
    auto *box = added<ZBoxBodyMediaItem, CmdImpl::Media::AddBoxBody>();
    ASSERT_TRUE(box);
    ZMediaListItemWidget *row = rowOf(box);
    CommandPacks settings(236);
    QList<int> widthsAfter;
    bool openAfterApply = false;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *setter = qobject_cast<ZBoxBodySetter *>(frame->centralWidgetValue());
        ASSERT_TRUE(setter);
        setter->findChild<QSpinBox *>(QStringLiteral("spinBox_width"))->setValue(640);
        buttonOf(frame, ZFrameDialog::Apply)->click();
        widthsAfter << box->settings().boxWidth;
        setter->findChild<QSpinBox *>(QStringLiteral("spinBox_width"))->setValue(800);
        buttonOf(frame, ZFrameDialog::Apply)->click();
        widthsAfter << box->settings().boxWidth;
        openAfterApply = frame->isVisible();
        setter->findChild<QSpinBox *>(QStringLiteral("spinBox_width"))->setValue(1024);
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    row->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("箱体图"));
    EXPECT_EQ(answer.frames.at(0).buttons.size(), 3);
    EXPECT_EQ(widthsAfter, QList<int>({640, 800}));
    EXPECT_TRUE(openAfterApply);
    EXPECT_EQ(settings.count(), 3) << "one per Apply, a third for Ok";
    EXPECT_EQ(box->settings().boxWidth, 1024);
    EXPECT_EQ(settings.arg(0, 0).toString(), box->guid());
}

TEST_F(ItemDialogs, CancelledDialogsRunNothing)
{
    auto *box = added<ZBoxBodyMediaItem, CmdImpl::Media::AddBoxBody>();
    auto *timer = added<ZCountDownMediaItem, CmdImpl::Media::AddTimer>(true);
    auto *clock = added<ZMediaItemBase, CmdImpl::Media::AddNumClock>();
    ASSERT_TRUE(box && timer && clock);
    CommandPacks boxes(236), timers(245), clocks(230);
    FrameAnswerer answer([](ZFrameDialog *frame) {
        if (auto *setter = qobject_cast<ZBoxBodySetter *>(frame->centralWidgetValue()))
            setter->findChild<QSpinBox *>(QStringLiteral("spinBox_width"))->setValue(77);
        buttonOf(frame, ZFrameDialog::Cancel)->click();
    });
    for (ZMediaItemBase *item : QList<ZMediaItemBase *>{box, timer, clock})
        rowOf(item)->menuExec(1407);
    EXPECT_EQ(answer.frames.size(), 3);
    EXPECT_EQ(boxes.count() + timers.count() + clocks.count(), 0);
    EXPECT_NE(box->settings().boxWidth, 77);
}

TEST_F(ItemDialogs, TimersCarryTheNameFromBeforeTheDialog)
{
    const struct
    {
        bool countDown;
        int type;
        QString title;
    } cases[] = {{true, 0x40000, QStringLiteral("倒计时")}, {false, 0x400000, QStringLiteral("正计时")}};
    for (const auto &kind : cases) {
        SCOPED_TRACE(kind.title.toStdString());
        auto *timer = added<ZCountDownMediaItem, CmdImpl::Media::AddTimer>(kind.countDown);
        ASSERT_TRUE(timer);
        ASSERT_EQ(timer->mediaType(), kind.type);
        const QString before = timer->name();
        CommandPacks settings(245);
        QString preset;
        FrameAnswerer answer([&preset](ZFrameDialog *frame) {
            auto *content = qobject_cast<ZPositiveTime *>(frame->centralWidgetValue());
            ASSERT_TRUE(content);
            preset = content->nameEdit()->text();
            content->nameEdit()->setText(QStringLiteral("开场"));
            buttonOf(frame, ZFrameDialog::Ok)->click();
        });
        rowOf(timer)->menuExec(1407);
        ASSERT_EQ(answer.frames.size(), 1);
        EXPECT_EQ(answer.frames.at(0).title, kind.title);
        EXPECT_EQ(preset, before) << "the dialog starts from the item's name";
        ASSERT_EQ(settings.count(), 1);
        EXPECT_EQ(settings.arg(0, 0).toString(), timer->guid());
        EXPECT_EQ(settings.arg(0, 2).toString(), before);
        EXPECT_EQ(timer->settings()._bCountDown, kind.countDown);
    }
}

// A clip's "设置": the deinterlace mode by position ("自动" 2, "上场" 0, "下场" 1) and HDR to
// SDR; an unknown stored mode opens at "自动"; Ok runs the setting even without a change
TEST_F(ItemDialogs, VideoSettingsStoreTheModeOfThePositionAndTheHdrFlag)
{
    auto *clip = dynamic_cast<ZFileMediaItem *>(addClip(media, "v.mp4", "silent", 1));
    ASSERT_TRUE(clip);
    const struct
    {
        int stored;
        int opensAt;
        int chosen;
        bool hdr;
        int result;
    } cases[] = {{2, 0, 1, true, 0}, {0, 1, 2, false, 1}, {1, 2, -1, true, 1}, {7, 0, -1, false, 2}};
    for (const auto &step : cases) {
        SCOPED_TRACE(step.stored);
        clip->setInterlacedMode(step.stored);
        CommandPacks settings(262);
        int shown = -1;
        QStringList captions;
        FrameAnswerer answer([&](ZFrameDialog *frame) {
            auto *content = qobject_cast<ZVideoSetWidget *>(frame->centralWidgetValue());
            ASSERT_TRUE(content);
            shown = content->modeBox()->currentIndex();
            captions.clear();
            for (int i = 0; i < content->modeBox()->count(); ++i)
                captions << content->modeBox()->itemText(i);
            if (step.chosen >= 0)
                content->modeBox()->setCurrentIndex(step.chosen);
            content->hdrButton()->setChecked(step.hdr);
            buttonOf(frame, ZFrameDialog::Ok)->click();
        });
        rowOf(clip)->menuExec(1407);
        ASSERT_EQ(answer.frames.size(), 1);
        EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("设置"));
        EXPECT_EQ(captions, (QStringList{QStringLiteral("自动"), QStringLiteral("上场"), QStringLiteral("下场")}));
        EXPECT_EQ(shown, step.opensAt);
        ASSERT_EQ(settings.count(), 1);
        EXPECT_EQ(settings.arg(0, 0).toString(), clip->guid());
        EXPECT_EQ(clip->interlacedMode(), step.result);
        EXPECT_EQ(clip->isHdrToSdr(), step.hdr);
    }
}

// The digital clock's settings open their dialog from both entries; its editor changes nothing
// yet, so Ok runs no setting that would report the old values as done
TEST_F(ItemDialogs, EditorsThatChangeNothingRunNoSetting)
{
    const struct
    {
        std::function<ZMediaItemBase *()> make;
        QString title;
        int command;
    } cases[] = {
        {[this] { return added<ZMediaItemBase, CmdImpl::Media::AddNumClock>(); }, QStringLiteral("数字时钟"), 230},
    };
    for (const auto &kind : cases) {
        SCOPED_TRACE(kind.title.toStdString());
        ZMediaItemBase *item = kind.make();
        ASSERT_TRUE(item);
        CommandPacks commands(kind.command);
        FrameAnswerer answer([](ZFrameDialog *frame) { buttonOf(frame, ZFrameDialog::Ok)->click(); });
        rowOf(item)->menuExec(1386);
        rowOf(item)->menuExec(1407);
        ASSERT_EQ(answer.frames.size(), 2);
        EXPECT_EQ(answer.frames.at(0).title, kind.title);
        EXPECT_EQ(answer.frames.at(0).buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel}));
        EXPECT_EQ(commands.count(), 0);
    }
}

TEST_F(ItemDialogs, CapturesAreEditedInTheirOwnDialogs)
{
    auto *screen = added<ZMediaItemBase, CmdImpl::Media::AddScreenShots>(st_ScreenShotMediaStru());
    const QString deviceGuid = ZSafeObjectRegistry::createGuid();
    ZvCaptureTree tree;
    const QString device = QStringLiteral("Normal***") + tree.addVideo(7, QStringLiteral("Cam 1"), {{1280, 720, 400000}})
                           + QStringLiteral("***Cam 1");
    tree.refresh();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Media::AddCapDev(deviceGuid, media->guid(), {"Cam 1", device, "hw:7", "info", "params"})));
    ZMediaItemBase *card = manager->findItem(deviceGuid);
    ASSERT_TRUE(screen && card);
    CommandPacks screens(214), cards(261);
    QString chosen;
    FrameAnswerer answer([&chosen](ZFrameDialog *frame) {
        if (auto *content = qobject_cast<ZAddCaptureMediaDlg *>(frame->centralWidgetValue())) {
            chosen = content->findChild<QComboBox *>(QStringLiteral("cmbDevice"))->currentText();
            content->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QStringLiteral("Cam 2"));
        }
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(screen)->menuExec(1386);
    rowOf(card)->menuExec(1386);
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("本地截屏"));
    EXPECT_EQ(answer.frames.at(1).title, QStringLiteral("采集卡设备"));
    EXPECT_EQ(screens.count(), 1);
    EXPECT_EQ(chosen, QStringLiteral("Cam 1")) << "the item's device is chosen";
    ASSERT_EQ(cards.count(), 1);
    EXPECT_EQ(cards.arg(0, 0).toString(), deviceGuid);
    EXPECT_EQ(card->name(), QStringLiteral("Cam 2"));
}

// A capture loaded from its pack (a project reopened) and renamed: its dialog starts from the
// item's own name and region, and Ok keeps the name
TEST_F(ItemDialogs, AReopenedAndRenamedCaptureIsEditedFromTheItemItself)
{
    st_ScreenShotMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = QStringLiteral("会场");
    record.type = MT_ScreenCapture;
    record.fullScreen = false;
    record.captureRect = QRect(10, 20, 100, 200);
    ZDataPack pack;
    record.pack(pack);
    auto *capture = qobject_cast<ZScreenShotMediaItem *>(manager->createItemFromPack(media, pack));
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->name(), QStringLiteral("会场"));
    capture->rename(QStringLiteral("主会场"), true);
    QStringList shown;
    FrameAnswerer answer([&shown](ZFrameDialog *frame) {
        QWidget *content = frame->centralWidgetValue();
        for (const char *name : {"lineEdit_Name", "lineEdit_X", "lineEdit_Y", "lineEdit_W", "lineEdit_H"})
            shown << content->findChild<QLineEdit *>(QLatin1String(name))->text();
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(capture)->menuExec(1386);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("本地截屏"));
    EXPECT_EQ(shown, QStringList({"主会场", "10", "20", "100", "200"}));
    EXPECT_EQ(capture->name(), QStringLiteral("主会场")) << "Ok keeps the name";
    EXPECT_EQ(capture->settings().name, QStringLiteral("主会场"));
    EXPECT_EQ(capture->settings().resourceid, capture->guid());
    EXPECT_EQ(capture->settings().captureRect, QRect(10, 20, 100, 200));
}

TEST_F(ItemDialogs, TheUsedMarkOfAPrePlanToggles)
{
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, "plan");
    ASSERT_TRUE(plan);
    ZMediaListItemWidget *row = rowOf(plan);
    ASSERT_FALSE(plan->used());
    row->menuExec(1436);
    EXPECT_TRUE(plan->used());
    EXPECT_TRUE(tickedIn(row->menuRows(false), 1436));
    row->menuExec(1436);
    EXPECT_FALSE(plan->used());
}

TEST_F(ItemDialogs, ReloadingADocumentOpensItAgain)
{
    ZOfficeMedia *doc = addPdf("doc.pdf");
    ASSERT_TRUE(doc);
    // Its PageRaster runs beside the list.
    ASSERT_TRUE(waitFor([this, doc] { return manager->pendingInits() == 0 && doc->initState() != 2; }));
    const int opened = doc->initState();
    EXPECT_EQ(opened, 3) << qPrintable(doc->info().excp);
    ZMediaListItemWidget *row = rowOf(doc);
    QList<int> states;
    QObject probe;
    QObject::connect(doc, &ZCoreMediaCreator::initStateChangedSignal, &probe,
                     [&states, doc] { states << doc->initState(); });
    EXPECT_TRUE(shownIn(row->menuRows(false), 1569));
    row->menuExec(1569);
    ASSERT_TRUE(waitFor([&states] { return !states.isEmpty(); })) << "the reload runs as a job of the user layer";
    ASSERT_TRUE(waitFor([this, doc] { return manager->pendingInits() == 0 && doc->initState() != 2; }));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), 2) << "opening again";
    EXPECT_EQ(doc->initState(), opened);
}

TEST_F(ItemDialogs, UpdatingAPrePlanAsksOnlyWhileASwitchIsAllowed)
{
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, "plan");
    ASSERT_TRUE(plan);
    ZMediaListItemWidget *row = rowOf(plan);
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    // A pre-plan switch begins, as the pre-open command announces it
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(plan, static_cast<ZStageItem *>(nullptr)), false);
    ASSERT_FALSE(detector->canSwitch());
    {
        FrameAnswerer none;
        row->menuExec(1400);
        EXPECT_TRUE(none.frames.isEmpty()) << "dropped while a switch runs";
    }
    zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
    ASSERT_TRUE(detector->canSwitch());

    const struct
    {
        int entry;
        QString title;
        QString question;
    } kinds[] = {{1400, QStringLiteral("更新预案"), QStringLiteral("使用当前配置覆盖原预案?")},
                 {1417, QStringLiteral("更新主KV"), QStringLiteral("使用当前配置覆盖原配置?")},
                 {1418, QStringLiteral("更新图片式KV"), QStringLiteral("使用当前配置覆盖原配置?")}};
    for (const auto &kind : kinds) {
        QStringList seen;
        answerNextBox(&seen, ZFrameDialog::No);
        row->menuExec(kind.entry);
        EXPECT_TRUE(seen.contains(kind.question)) << kind.entry << seen.join('|').toStdString();
        EXPECT_TRUE(seen.contains(kind.title)) << kind.entry << seen.join('|').toStdString();
    }
}

TEST_F(ItemDialogs, APrizeDrawNeedsANameBeforeItIsSet)
{
    auto *lottery = added<ZLotteryMediaItem, CmdImpl::Media::AddLottery>();
    ASSERT_TRUE(lottery);
    CommandPacks settings(246);
    QStringList told;
    bool stayed = false;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *editor = qobject_cast<ZLotteryWidget *>(frame->centralWidgetValue());
        ASSERT_TRUE(editor);
        editor->nameEdit()->clear();
        answerNextBox(&told, ZFrameDialog::Ok);
        buttonOf(frame, ZFrameDialog::Ok)->click();
        stayed = frame->isVisible();
        editor->nameEdit()->setText(QStringLiteral("年会抽奖"));
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(lottery)->menuExec(1407);
    ASSERT_GE(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("抽奖"));
    EXPECT_TRUE(told.contains(QStringLiteral("名称不能为空!"))) << told.join('|').toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(lottery->name(), QStringLiteral("年会抽奖")) << "the draw takes its title as its name";
}

TEST_F(ItemDialogs, SwitchingPictureOptimisationOnAsksForTheSize)
{
    ZMediaItemBase *picture = addClip(media, "p.png", "picture", 4);
    auto *image = qobject_cast<ZImageMediaItem *>(picture);
    ASSERT_TRUE(image);
    ASSERT_FALSE(image->isPictureOpt());
    CommandPacks optimise(ZPanelCommands::OptimizeOneImageId);
    FrameAnswerer answer([](ZFrameDialog *frame) {
        // The progress of the run ends by itself
        if (qobject_cast<ZPictureProgress *>(frame->centralWidgetValue()))
            return;
        auto boxes = frame->centralWidgetValue()->findChildren<QSpinBox *>();
        ASSERT_EQ(boxes.size(), 2);
        boxes.at(0)->setValue(32);
        boxes.at(1)->setValue(24);
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(picture)->menuExec(1413);
    ASSERT_GE(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("启动图片优化"));
    ASSERT_EQ(optimise.count(), 1);
    EXPECT_TRUE(optimise.arg(0, 1).toBool());
    EXPECT_EQ(optimise.arg(0, 2).toInt(), 32);
    EXPECT_EQ(optimise.arg(0, 3).toInt(), 24);
}

// Runs the view's context menu at the point and gives the entry ids it offered (empty when no
// menu opened).
QList<int> menuAt(QWidget *view, const QPoint &pos)
{
    QList<int> ids;
    bool opened = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<ZDynamicMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        ids = menu->ids();
        menu->hide();
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->mapToGlobal(pos));
    QCoreApplication::sendEvent(view, &event);
    ids.removeAll(0);
    return opened ? ids : QList<int>();
}

TEST_F(ItemDialogs, TheListShowsTheItemMenuOverRowsAndTheAddMenuElsewhere)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaListItemWidget *row = rowOf(video);
    view->show();
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    const QRect rect = tree->visualItemRect(row);
    const QPoint overRow = tree->viewport()->mapTo(view.get(), rect.center());
    const QList<int> itemEntries = menuAt(view.get(), overRow);
    for (int id : {1385, 1386, 1387, 1405, 1411})
        EXPECT_TRUE(itemEntries.contains(id)) << id;
    EXPECT_FALSE(itemEntries.contains(1413));

    const QPoint blank = tree->viewport()->mapTo(view.get(), QPoint(20, tree->viewport()->height() - 10));
    const QList<int> addEntries = menuAt(view.get(), blank);
    EXPECT_TRUE(addEntries.contains(1362)) << "the add entries of a media group";
    EXPECT_FALSE(addEntries.contains(1385));

    view->setGroup(manager->topGroup(ZMediaManager::ToolsGroupType), {});
    EXPECT_TRUE(menuAt(view.get(), blank).isEmpty()) << "no menu over empty space in the tools group";

    view->setGroup(addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8), {});
    const QList<int> preplanEntries = menuAt(view.get(), blank);
    EXPECT_TRUE(preplanEntries.contains(1439));
    for (int id : {4129, 4130, 4131, 4132, 1362})
        EXPECT_FALSE(preplanEntries.contains(id)) << id;
}

TEST_F(ItemDialogs, ADeletionWhileTheRowMenuIsOpenEndsTheMenu)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), true);
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    const QString guid = video->guid();
    ZMediaListItemWidget *row = rowOf(video);
    view->show();
    ZMediaTreeWidget *tree = view->getMediaTreeWidget();
    const QPoint overRow = tree->viewport()->mapTo(view.get(), tree->visualItemRect(row).center());
    QPointer<QWidget> menu;
    bool found = false;
    bool stillShown = true;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *open = qobject_cast<ZDynamicMenu *>(QApplication::activePopupWidget());
        if (!open || menu)
            return;
        menu = open;
        found = true;
        // The delete button of the panel acts on the same selection
        row->menuExec(1387);
        stillShown = menu && menu->isVisible();
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, overRow, view->mapToGlobal(overRow));
    QCoreApplication::sendEvent(view.get(), &event);
    ASSERT_TRUE(found);
    EXPECT_FALSE(stillShown);
    EXPECT_TRUE(waitFor([&menu] { return !menu; })) << "the menu is deleted";
    EXPECT_FALSE(manager->findItem(guid));
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
}

TEST_F(ItemDialogs, TheItemWidgetOffersItsMenuOutsideToolsAndEffects)
{
    ZMediaItemBase *video = addClip(media, "v.mp4", "silent", 1);
    ZMediaItemBase *tool = addClip(manager->topGroup(ZMediaManager::ToolsGroupType), "t.mp4", "silent", 1);
    ZMediaListItemWidget *row = rowOf(video);
    const QList<int> entries = menuAt(row, QPoint(1, 1));
    for (int id : {1385, 1386, 1387, 1405})
        EXPECT_TRUE(entries.contains(id)) << id;
    EXPECT_TRUE(menuAt(rowOf(tool), QPoint(1, 1)).isEmpty());
}

TEST_F(ItemDialogs, DroppedFoldersBecomeGroupsOfTheDestination)
{
    QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("show/intro")));
    ASSERT_TRUE(QFile::rename(makeClip("a.mp4", "silent"), root.filePath(QStringLiteral("show/a.mp4"))));
    ASSERT_TRUE(QFile::rename(makeClip("b.mp4", "silent"), root.filePath(QStringLiteral("show/intro/b.mp4"))));
    view->setGroup(media, {});
    view->show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(root.filePath(QStringLiteral("show")))});
    QDropEvent drop(QPointF(20, view->height() - 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject &>(*view).event(&drop);
    ASSERT_TRUE(waitFor([this] { return media->childCount() == 1; }));
    auto *show = qobject_cast<ZMediaGroup *>(media->children().first());
    ASSERT_TRUE(show) << "the folder became a group";
    ASSERT_TRUE(waitFor([show] { return show->childCount() == 2; }));
    EXPECT_TRUE(mediatest::childNames(show).contains(QStringLiteral("intro")));
}

} // namespace

namespace {

// A weather service on 127.0.0.1 (port 0): answers each request with one reply, or never when
// silent; counts the requests.
class WeatherService : public QTcpServer
{
public:
    explicit WeatherService(bool silent)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this, silent] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, [this, socket, silent] {
                    lastRequest = socket->readAll();
                    ++requests;
                    if (silent)
                        return;
                    const QByteArray body = "<resp><wendu>25</wendu><shidu>40%</shidu></resp>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
    int requests = 0;
    QByteArray lastRequest;
};

class WeatherDialog : public ItemDialogs
{
protected:
    void SetUp() override
    {
        ItemDialogs::SetUp();
        previous = ZConfiger::instance()->getConfigString(QStringLiteral("WeatherServiceAddress"));
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), previous);
        ItemDialogs::TearDown();
    }
    // The program pointed at the service, then a weather item set to Guangzhou, labelled "气温:",
    // without the wind line, on one line; its own first fetch is taken by the service and not
    // counted. Null (with a failure) when the service does not listen or no item came.
    ZWeatherMediaItem *weatherInGuangzhou(WeatherService &service)
    {
        EXPECT_TRUE(service.isListening());
        if (!service.isListening())
            return nullptr;
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), service.address());
        auto *weather = added<ZWeatherMediaItem, CmdImpl::Media::AddWeather>();
        if (!weather)
            return nullptr;
        QElapsedTimer waited;
        waited.start();
        while (service.requests == 0 && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(service.requests, 1) << "the new item asks for its city at once";
        service.requests = 0;
        st_WeatherMediaStru record = weather->settings();
        record._strPlace = QStringLiteral("广州");
        record._preTemp = QStringLiteral("气温:");
        record._bWindShow = false;
        record._bMultiLine = false;
        record.font.setPointSize(30);
        weather->applySettings(record);
        return weather;
    }
    QString previous;
};

} // namespace

TEST_F(WeatherDialog, StartsFromTheItemAndOkWritesItsRecordBeforeOneSetting)
{
    WeatherService service(true);
    ZWeatherMediaItem *weather = weatherInGuangzhou(service);
    ASSERT_TRUE(weather);
    CommandPacks settings(235);
    QStringList shown;
    FrameAnswerer answer([&shown](ZFrameDialog *frame) {
        auto *dialog = qobject_cast<ZWeatherDlg *>(frame->centralWidgetValue());
        ASSERT_TRUE(dialog);
        shown << dialog->provinceBox()->currentText() << dialog->cityBox()->currentText()
              << dialog->fixedText(QStringLiteral("TempEdit"))->text()
              << QString::number(dialog->checkBox(QStringLiteral("chWind"))->isChecked())
              << QString::number(dialog->checkBox(QStringLiteral("MorecheckBox"))->isChecked())
              << dialog->fontSizeBox()->currentText();
        dialog->provinceBox()->setCurrentText(QStringLiteral("上海"));
        dialog->fixedText(QStringLiteral("TempEdit"))->setText(QStringLiteral("  T: "));
        dialog->checkBox(QStringLiteral("chWind"))->setChecked(true);
        dialog->fontSizeBox()->setEditText(QStringLiteral("abc"));
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(weather)->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("天气"));
    EXPECT_EQ(answer.frames.at(0).content, QStringLiteral("ZWeatherDlg"));
    QList<int> buttons = answer.frames.at(0).buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel, ZFrameDialog::Apply}));
    EXPECT_EQ(shown, QStringList({"广东", "广州", "气温:", "0", "1", "30"}));
    // The service never answers, so the command applies nothing: what the item holds the dialog wrote
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), weather->guid());
    EXPECT_EQ(service.requests, 1) << "the command asked for the new city";
    EXPECT_TRUE(service.lastRequest.startsWith("GET /WeatherApi?citykey=101020100 ")) << service.lastRequest.constData();
    const st_WeatherMediaStru &record = weather->settings();
    EXPECT_EQ(record._strPlace, QStringLiteral("上海")) << "the province's first city";
    EXPECT_EQ(record._preTemp, QStringLiteral("T:")) << "trimmed";
    EXPECT_TRUE(record._bWindShow);
    EXPECT_FALSE(record._bMultiLine);
    EXPECT_EQ(record.font.pointSize(), 10) << "no number reads as the smallest size";
    EXPECT_TRUE(record._strTemp.isEmpty()) << "nothing fetched";
}

TEST_F(WeatherDialog, ApplyRunsOneSettingAtOnceAndCancelRunsNoMore)
{
    WeatherService service(false);
    ZWeatherMediaItem *weather = weatherInGuangzhou(service);
    ASSERT_TRUE(weather);
    CommandPacks settings(235);
    QString appliedLabel, appliedTemp;
    int commandsAtApply = -1;
    bool stayed = false;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *dialog = qobject_cast<ZWeatherDlg *>(frame->centralWidgetValue());
        ASSERT_TRUE(dialog);
        dialog->fixedText(QStringLiteral("TempEdit"))->setText(QStringLiteral("A:"));
        buttonOf(frame, ZFrameDialog::Apply)->click();
        appliedLabel = weather->settings()._preTemp;
        appliedTemp = weather->settings()._strTemp;
        commandsAtApply = settings.count();
        stayed = frame->isVisible();
        dialog->fixedText(QStringLiteral("TempEdit"))->setText(QStringLiteral("B:"));
        buttonOf(frame, ZFrameDialog::Cancel)->click();
    });
    rowOf(weather)->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(service.requests, 1);
    EXPECT_EQ(appliedLabel, QStringLiteral("A:"));
    EXPECT_EQ(appliedTemp, QStringLiteral("25"));
    EXPECT_EQ(weather->settings()._strPlace, QStringLiteral("广州"));
    EXPECT_EQ(commandsAtApply, 1) << "Apply runs the setting, so mirroring hosts apply it too";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(settings.count(), 1) << "Cancel runs nothing more";
    EXPECT_EQ(weather->settings()._preTemp, QStringLiteral("A:")) << "the Apply stays, the later edit does not";
}

// While Apply waits for a silent service the frame's buttons are off; an unknown place is told
// first and applies nothing when no reply comes.
TEST_F(WeatherDialog, ApplyKeepsTheButtonsOffWhileItWaitsAndTellsAnUnknownPlace)
{
    WeatherService service(true);
    ZWeatherMediaItem *weather = weatherInGuangzhou(service);
    ASSERT_TRUE(weather);
    CommandPacks settings(235);
    QList<bool> enabledWhileWaiting;
    QList<bool> enabledAfter;
    QStringList told;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *dialog = qobject_cast<ZWeatherDlg *>(frame->centralWidgetValue());
        ASSERT_TRUE(dialog);
        QPointer<ZFrameDialog> guard(frame);
        QTimer probe;
        probe.setInterval(50);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (guard && service.requests > 0 && enabledWhileWaiting.isEmpty())
                for (auto which : {ZFrameDialog::Ok, ZFrameDialog::Cancel, ZFrameDialog::Apply})
                    enabledWhileWaiting << buttonOf(guard, which)->isEnabled();
        });
        probe.start();
        buttonOf(frame, ZFrameDialog::Apply)->click();
        probe.stop();
        for (auto which : {ZFrameDialog::Ok, ZFrameDialog::Cancel, ZFrameDialog::Apply})
            enabledAfter << buttonOf(frame, which)->isEnabled();
        // A place the city keys do not know
        dialog->cityBox()->setEditable(true);
        dialog->cityBox()->setEditText(QStringLiteral("无此地"));
        answerNextBox(&told, ZFrameDialog::Ok);
        buttonOf(frame, ZFrameDialog::Apply)->click();
        buttonOf(frame, ZFrameDialog::Cancel)->click();
    });
    rowOf(weather)->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(enabledWhileWaiting, QList<bool>({false, false, false}));
    EXPECT_EQ(enabledAfter, QList<bool>({true, true, true}));
    EXPECT_TRUE(told.contains(QStringLiteral("地点输入有误！"))) << told.join('|').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("天气设置"))) << told.join('|').toStdString();
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(weather->settings()._strPlace, QStringLiteral("广州")) << "no reply: nothing applied";
    EXPECT_TRUE(weather->settings()._strTemp.isEmpty());
}

TEST_F(ItemDialogs, TheTableIsEditedInItsFormAndOkRunsOneSetting)
{
    auto *table = added<ZTableMediaItem, CmdImpl::Media::AddTable>();
    ASSERT_TRUE(table);
    {
        // A 2 x 3 table whose cell (0, 1) reads "A1"
        ZTableForm start(QByteArray{});
        start.tableView()->setRowCount(2);
        start.tableView()->setColumnCount(3);
        ZTableModel *model = start.tableView()->tableModel();
        model->setData(model->index(0, 1), QStringLiteral("A1"));
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::TableSetting(table, start.tableData())));
    }
    const QByteArray before = table->tableData();
    ASSERT_EQ(ZTableForm(before).rowCount(), 2);
    CommandPacks settings(237);
    bool accept = false;
    QString shown;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *form = qobject_cast<ZTableForm *>(frame->centralWidgetValue());
        ASSERT_TRUE(form);
        ZTableModel *model = form->tableView()->tableModel();
        shown = QStringLiteral("%1x%2 %3").arg(form->rowCount()).arg(form->columnCount()).arg(model->data(model->index(0, 1)).toString());
        form->tableView()->setRowCount(4);
        model->setData(model->index(3, 2), QStringLiteral("D3"));
        buttonOf(frame, accept ? ZFrameDialog::Ok : ZFrameDialog::Cancel)->click();
    });
    ZMediaListItemWidget *row = rowOf(table);
    row->menuExec(1407);
    EXPECT_EQ(settings.count(), 0) << "Cancel runs nothing";
    EXPECT_EQ(table->tableData(), before);
    accept = true;
    row->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("表格"));
    EXPECT_EQ(answer.frames.at(0).content, QStringLiteral("ZTableForm"));
    EXPECT_EQ(answer.frames.at(0).buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel}));
    EXPECT_EQ(shown, QStringLiteral("2x3 A1")) << "the form starts from the item's table";
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), table->guid());
    ZTableForm after(table->tableData());
    EXPECT_EQ(after.rowCount(), 4);
    EXPECT_EQ(after.columnCount(), 3);
    ZTableModel *afterModel = after.tableView()->tableModel();
    EXPECT_EQ(afterModel->data(afterModel->index(3, 2)).toString(), QStringLiteral("D3"));
    EXPECT_EQ(afterModel->data(afterModel->index(0, 1)).toString(), QStringLiteral("A1"));
    EXPECT_EQ(table->info().height, 4 * 30 + 1) << "the item draws the new table";
}

TEST_F(ItemDialogs, ASubtitleOpensItsOwnDialogAndOkWithTextPostsOneSetting)
{
    st_SubtitleMediaStru start;
    start.text = QStringLiteral("旧字幕");
    auto *subtitle = added<ZSubtitleMediaItem, CmdImpl::Media::AddSubtitle>(start);
    ASSERT_TRUE(subtitle);
    ASSERT_NE(subtitle->initState(), 4);
    CommandPacks settings(229);
    QStringList shown;
    QStringList typed{QStringLiteral("  \n "), QStringLiteral("新字幕")};
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *content = qobject_cast<ZSubtitle *>(frame->centralWidgetValue());
        ASSERT_TRUE(content);
        shown << content->textEdit()->toPlainText();
        content->textEdit()->setPlainText(typed.takeFirst());
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    ZMediaListItemWidget *row = rowOf(subtitle);
    row->menuExec(1407);
    row->menuExec(1407);
    ASSERT_TRUE(waitFor([&settings] { return settings.count() == 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("字幕"));
    EXPECT_EQ(answer.frames.at(0).buttons.size(), 3);
    EXPECT_EQ(shown, QStringList({"旧字幕", "旧字幕"})) << "the dialog starts from the item's text";
    EXPECT_EQ(settings.count(), 1) << "a blank text posts nothing";
    EXPECT_EQ(settings.arg(0, 0).toString(), subtitle->guid());
    EXPECT_EQ(subtitle->settings().text, QStringLiteral("新字幕"));
}

TEST_F(ItemDialogs, ArtTextAppliesOncePerApplyAndOnceOnOk)
{
    auto *art = added<ZColofulWordMediaItem, CmdImpl::Media::AddColorfulWord>();
    ASSERT_TRUE(art);
    ASSERT_NE(art->initState(), 4);
    CommandPacks settings(238);
    QString shown, afterApply;
    int commandsAtApply = -1;
    bool stayed = false, accept = true;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *setter = qobject_cast<ZColorfulWordSetter *>(frame->centralWidgetValue());
        ASSERT_TRUE(setter);
        if (!accept) {
            setter->textEdit()->setPlainText(QStringLiteral("作废"));
            buttonOf(frame, ZFrameDialog::Cancel)->click();
            return;
        }
        shown = setter->textEdit()->toPlainText();
        setter->textEdit()->setPlainText(QStringLiteral("第一次"));
        buttonOf(frame, ZFrameDialog::Apply)->click();
        afterApply = art->settings().text;
        commandsAtApply = settings.count();
        stayed = frame->isVisible();
        setter->textEdit()->setPlainText(QStringLiteral("第二次"));
        setter->widthBox()->setValue(640);
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    const QString before = art->settings().text;
    ZMediaListItemWidget *row = rowOf(art);
    row->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("幻彩字设置"));
    EXPECT_EQ(shown, before);
    EXPECT_EQ(afterApply, QStringLiteral("第一次"));
    EXPECT_EQ(commandsAtApply, 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(settings.count(), 2) << "one for Apply, one for Ok";
    EXPECT_EQ(settings.arg(1, 0).toString(), art->guid());
    EXPECT_EQ(art->settings().text, QStringLiteral("第二次"));
    EXPECT_EQ(art->info().width, 640);

    accept = false;
    row->menuExec(1407);
    EXPECT_EQ(settings.count(), 2) << "Cancel runs nothing";
    EXPECT_EQ(art->settings().text, QStringLiteral("第二次"));
}

TEST_F(ItemDialogs, AnImageSequenceChangesItsRateThroughOneSetting)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("frames"));
    for (const char *name : {"frames/a.png", "frames/b.png"})
        ASSERT_FALSE(makeClip(QString::fromLatin1(name), "picture").isEmpty());
    const QString frames = folder.filePath("frames");
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(guid, frames, 30, media)));
    auto *sequence = dynamic_cast<ZSOFramesMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(sequence);
    ASSERT_TRUE(waitFor([sequence] { return sequence->initState() != 2; }));
    ASSERT_EQ(sequence->initState(), 3);
    CommandPacks settings(240);
    QStringList shown;
    bool accept = false;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        QWidget *content = frame->centralWidgetValue();
        auto *path = content->findChild<QLineEdit *>();
        auto *rate = content->findChild<QSpinBox *>();
        ASSERT_TRUE(path && rate);
        shown << path->text() << QString::number(rate->value());
        rate->setValue(25);
        buttonOf(frame, accept ? ZFrameDialog::Ok : ZFrameDialog::Cancel)->click();
    });
    ZMediaListItemWidget *row = rowOf(sequence);
    row->menuExec(1407);
    EXPECT_EQ(settings.count(), 0) << "Cancel runs nothing";
    EXPECT_EQ(sequence->fps(), 30);
    accept = true;
    row->menuExec(1407);
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("设置序列帧"));
    EXPECT_EQ(shown.mid(0, 2), QStringList({frames, "30"})) << "the dialog starts from the item's folder and rate";
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), guid);
    EXPECT_EQ(sequence->fps(), 25);
    EXPECT_EQ(sequence->path(), frames);
}

TEST_F(ItemDialogs, AnOpenDocumentIsSetInItsOwnDialogAndOkRunsOneSetting)
{
    ZOfficeMedia *doc = addPdf("doc.pdf");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(waitFor([this, doc] { return manager->pendingInits() == 0 && doc->initState() != 2; }));
    ASSERT_EQ(doc->initState(), 3) << qPrintable(doc->info().excp);
    CommandPacks settings(234);
    QStringList shown;
    bool accept = false;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *content = qobject_cast<ZOfficePropertyDialog *>(frame->centralWidgetValue());
        ASSERT_TRUE(content);
        shown << QString::number(content->findChild<QAbstractButton *>(QStringLiteral("autoPlay"))->isChecked()) << QString::number(content->findChild<QSpinBox *>(QStringLiteral("spaceTime"))->value())
              << QString::number(content->findChild<QAbstractButton *>(QStringLiteral("invert"))->isChecked());
        content->findChild<QAbstractButton *>(QStringLiteral("autoPlay"))->setChecked(true);
        content->findChild<QSpinBox *>(QStringLiteral("spaceTime"))->setValue(3);
        content->findChild<QAbstractButton *>(QStringLiteral("invert"))->setChecked(true);
        buttonOf(frame, accept ? ZFrameDialog::Ok : ZFrameDialog::Cancel)->click();
    });
    ZMediaListItemWidget *row = rowOf(doc);
    row->menuExec(1386);
    EXPECT_EQ(settings.count(), 0) << "Cancel runs nothing";
    EXPECT_FALSE(doc->isAutoTurn());
    accept = true;
    row->menuExec(1386);
    ASSERT_EQ(answer.frames.size(), 2);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("设置"));
    EXPECT_EQ(answer.frames.at(0).buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel}));
    EXPECT_EQ(shown.mid(0, 3), QStringList({"0", "10", "0"})) << "the dialog starts from the document's settings";
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), doc->guid());
    EXPECT_TRUE(doc->isAutoTurn());
    EXPECT_EQ(doc->turnInterval(), 3000);
    EXPECT_TRUE(doc->isInverted());
    doc->setAutoTurn(false, 3000);
}

// A workbook whose sheet record (300 x 1500 pixels, rows of 100) lies in its cache: the Excel
// item's settings open the page editor "Excel设置"; its preview follows the margins and the
// mode, and Ok runs one Excel setting that the item takes.
TEST_F(ItemDialogs, AnOpenWorkbookIsCutInItsPageEditorAndOkRunsOneExcelSetting)
{
    ZExcelMediaItem *book = nullptr;
    loadedWorkbook(&book);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->pageCount(), 2) << "1080 high pages: 10 rows, then 5";

    CommandPacks settings(232);
    QStringList seen;
    FrameAnswerer answer([&](ZFrameDialog *frame) {
        auto *editor = qobject_cast<ZExcelClipper *>(frame->centralWidgetValue());
        ASSERT_TRUE(editor);
        auto box = [editor](const char *name) { return editor->findChild<QSpinBox *>(QLatin1String(name)); };
        seen << QString::number(box("width")->value()) << QString::number(box("height")->value())
             << QString::number(editor->previewPageCount())
             << QStringLiteral("%1x%2").arg(editor->previewImage().width()).arg(editor->previewImage().height());
        box("height")->setValue(500);
        box("left")->setValue(10);
        box("top")->setValue(4);
        seen << QString::number(editor->previewPageCount())
             << QStringLiteral("%1x%2").arg(editor->previewImage().width()).arg(editor->previewImage().height());
        editor->findChild<QAbstractButton *>(QStringLiteral("scroll"))->click();
        box("speed")->setValue(6);
        box("space")->setValue(4);
        seen << QString::number(editor->previewPageCount());
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    ZMediaListItemWidget *row = rowOf(book);
    // The item stays ready throughout: announcing its state again made the canvas drop its picture
    QSignalSpy announced(book, &ZCoreMediaCreator::initStateChangedSignal);
    row->menuExec(1386);
    EXPECT_EQ(announced.count(), 0) << "Ok announced the ready state again";
    ASSERT_EQ(answer.frames.size(), 1);
    EXPECT_EQ(answer.frames.at(0).title, QStringLiteral("Excel设置"));
    EXPECT_EQ(answer.frames.at(0).buttons, QList<int>({ZFrameDialog::Ok, ZFrameDialog::Cancel}));
    EXPECT_EQ(seen, QStringList({"300", "1080", "2", "300x1080", "3", "310x504", "4"}))
        << "the editor starts from the item's pages; 500 high: rows 1-5, 6-10, 11-15";
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), book->guid());
    const ExcelPageSetting layout = book->pageSetting();
    EXPECT_FALSE(layout.turnPages);
    EXPECT_EQ(layout.scrollStep(), 6);
    EXPECT_EQ(layout.pageSize, QSize(300, 500));
    EXPECT_EQ(QSize(book->info().width, book->info().height), QSize(310, 504));
    EXPECT_EQ(book->turnInterval(), 4000);
    EXPECT_EQ(book->pageCount(), (1550 - 1) / (500 - 4) + 1) << "the scroll count rule";
    EXPECT_EQ(book->initState(), 3);
    // Scrolling: every frame 6 pixels on.
    book->currentImage(nullptr);
    EXPECT_EQ(book->scrollPosition(), 6);
}

TEST_F(ItemDialogs, ThePlaylistViewListsEachEntryWithItsPlayTimeOrCountAndMarksMissingMedia)
{
    ZMediaItemBase *first = addClip(media, "one.mp4", "silent", 1);
    ZMediaItemBase *second = addClip(media, "two.mp4", "silent", 1);
    ZMediaItemBase *third = addClip(media, "three.mp4", "silent", 1);
    ASSERT_TRUE(first && second && third);
    ZMediaGroup *playlists = manager->topGroup(ZMediaManager::PlaylistGroupType);
    auto *list = qobject_cast<ZPlayListMediaItem *>(
        manager->createPlaylist(playlists, ZSafeObjectRegistry::createGuid(), QStringLiteral("list"), {}));
    ASSERT_NE(list, nullptr);
    // Once, a fixed 1 h 2 min 3 s, three times
    const QList<std::tuple<ZMediaItemBase *, int, int, qint64>> entries = {
        {first, 0, 1, 0}, {second, 1, 1, 3723000}, {third, 0, 3, 0}};
    for (const auto &[member, type, times, length] : entries) {
        ZPlayListMediaItem::PlayItem item;
        item.resourceid = member->guid();
        item.path = member->path();
        item.playTimeType = type;
        item.times = times;
        item.llPlayDuration = length;
        ASSERT_TRUE(list->addEntry(item));
    }
    ASSERT_EQ(list->playItems().size(), 3);
    first->setSourceState(6);

    ZPlayListPropertyWidget view;
    view.setParam(nullptr);
    EXPECT_EQ(view.mediaTree()->topLevelItemCount(), 0);
    view.setParam(list);
    ASSERT_EQ(view.mediaTree()->topLevelItemCount(), 3);
    const QStringList times = {QStringLiteral("1次"), QStringLiteral("01:02:03"), QStringLiteral("3次")};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = view.mediaTree()->topLevelItem(i);
        EXPECT_EQ(row->text(1), std::get<0>(entries.at(i))->name()) << i;
        EXPECT_EQ(row->text(2), times.at(i)) << i;
        EXPECT_EQ(row->textAlignment(2), int(Qt::AlignCenter));
    }
    EXPECT_EQ(view.mediaTree()->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0)) << "a missing file";
    EXPECT_EQ(view.mediaTree()->topLevelItem(1)->foreground(1).color(), QColor(255, 255, 255));
    EXPECT_TRUE(view.mediaTree()->header()->isHidden());
}

// An item removed while its settings dialog is open (a peer's command, a project closed): the
// dialog ends at once, and Ok pressed afterwards runs no setting and reads nothing of the item
TEST_F(ItemDialogs, AnItemRemovedWhileItsDialogIsOpenEndsItAndRunsNoSetting)
{
    st_SubtitleMediaStru subtitle;
    subtitle.text = QStringLiteral("滚动字幕");
    ZvCaptureTree tree;
    const QString device = QStringLiteral("Normal***") + tree.addVideo(7, QStringLiteral("Cam 1"), {{1280, 720, 400000}})
                           + QStringLiteral("***Cam 1");
    tree.refresh();
    const auto captureCard = [this, device]() -> ZMediaItemBase * {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::AddCapDev(guid, media->guid(), {"Cam 1", device, "hw:7", "info", "params"})));
        return manager->findItem(guid);
    };
    const auto workbook = [this]() -> ZMediaItemBase * {
        ZExcelMediaItem *book = nullptr;
        loadedWorkbook(&book);
        return book;
    };
    const auto pdf = [this]() -> ZMediaItemBase * {
        ZOfficeMedia *doc = addPdf("doc.pdf");
        if (!doc || !waitFor([this, doc] { return manager->pendingInits() == 0 && doc->initState() != 2; }))
            return nullptr;
        return doc->initState() == 3 ? doc : nullptr;
    };
    const struct
    {
        const char *title;
        std::function<ZMediaItemBase *()> make;
        int setting;
        int menu;
    } kinds[] = {
        {"倒计时", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddTimer>(true); }, 245, 1407},
        {"模拟时钟", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddSimClock>(); }, 231, 1407},
        {"数字时钟", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddNumClock>(); }, 230, 1407},
        {"抽奖", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddLottery>(); }, 246, 1407},
        {"表格", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddTable>(); }, 237, 1407},
        {"天气", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddWeather>(); }, 235, 1407},
        {"字幕", [this, subtitle] { return added<ZMediaItemBase, CmdImpl::Media::AddSubtitle>(subtitle); }, 229, 1407},
        {"本地截屏", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddScreenShots>(st_ScreenShotMediaStru()); },
         214, 1386},
        {"采集卡设备", captureCard, 261, 1386},
        {"Excel设置", workbook, 232, 1386},
        {"设置", pdf, 234, 1386},
        {"幻彩字设置", [this] { return added<ZMediaItemBase, CmdImpl::Media::AddColorfulWord>(); }, 238, 1407},
        {"启动图片优化", [this] { return addClip(media, "p.png", "picture", 4); }, ZPanelCommands::OptimizeOneImageId,
         1413},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.title);
        ZMediaItemBase *item = kind.make();
        ASSERT_TRUE(item);
        const QString guid = item->guid();
        CommandPacks settings(kind.setting);
        bool endedAtOnce = false;
        FrameAnswerer answer([&](ZFrameDialog *frame) {
            ASSERT_TRUE(manager->removeItem(item));
            // An item whose engine object was registered goes once its last reference is dropped,
            // on the next turn of the event loop: the dialog ends then, before anyone can answer it
            QCoreApplication::processEvents();
            endedAtOnce = !frame->isVisible();
            if (QAbstractButton *ok = buttonOf(frame, ZFrameDialog::Ok))
                ok->click();
        });
        rowOf(item)->menuExec(kind.menu);
        QCoreApplication::processEvents();
        ASSERT_EQ(answer.frames.size(), 1);
        EXPECT_EQ(answer.frames.at(0).title, QString::fromUtf8(kind.title));
        EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(guid)) << "the item is gone";
        EXPECT_TRUE(endedAtOnce) << "the dialog closed with its item";
        EXPECT_EQ(settings.count(), 0) << "no setting for a gone item";
    }
}

TEST(KindSettingDialogs, TheKindsTheLibraryEditsHaveTheirDialogAttachedAndNoOtherKindHasOne)
{
    // The kinds the item widget's settings entry opened a dialog for, by kind
    const QList<int> edited = {0x1,    0x2,    0x4,     0x8,     0x10,     0x20,     0x40,      0x400,
                               0x800,  0x1000, 0x2000,  0x4000,  0x8000,   0x40000,  0x80000,   0x100000,
                               0x200000, 0x400000, 0x1000000, 0x8000000, 0x10000000, 0x20000000};
    for (const ZMediaKindInfo *kind : ZMediaKinds::all())
        EXPECT_EQ(bool(*kind->settingsDialog), edited.contains(kind->bit)) << std::hex << kind->bit;
    // A dialog of a kind given no item of its class shows nothing
    for (const int bit : edited) {
        if (bit == 0x1 || bit == 0x2 || bit == 0x4)
            continue; // the file kinds' dialogs take any item
        const ZMediaKindInfo *kind = ZMediaKinds::find(bit);
        ASSERT_NE(kind, nullptr) << std::hex << bit;
        ASSERT_TRUE(bool(*kind->settingsDialog)) << std::hex << bit;
        EXPECT_FALSE((*kind->settingsDialog)(nullptr, nullptr)) << std::hex << bit;
    }
}
