#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "panelfixture.h"
#include "kinds/items/http/zaddhttpmediadlg.h"
#include "surfaces/dialogs/media/zaddpreplandlg.h"
#include "surfaces/dialogs/media/zaddprogramdlg.h"
#include "model/media/st_playlistparam.h"
#include "surfaces/dialogs/media/zavpropertydlg.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/dialogs/media/zmediaaddcommands.h"
#include "surfaces/dialogs/media/zmediaerrordialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zutility.h"

using namespace paneltest;

namespace {

const QString kNoTip = QStringLiteral("NoSavePrePlanConfirmationTip");

class MediaDialogs : public mediatest::LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZConfiger::instance()->setConfigValue(kNoTip, false);
        prePlans = manager->topGroup(ZMediaManager::PrePlanGroupType);
        programs = manager->topGroup(ZMediaManager::ProgramGroupType);
        ASSERT_TRUE(prePlans && programs);
    }
    void TearDown() override
    {
        manager->setCurrentGroup(nullptr);
        ZConfiger::instance()->setConfigValue(kNoTip, false);
        LibraryTest::TearDown();
    }
    ZMediaGroup *kvGroup()
    {
        if (auto *found = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(KV_GROUP_ID)))
            return found;
        return manager->createGroup(KV_GROUP_ID, QStringLiteral("主KV"), 8, prePlans, -1, false, true);
    }
    // onOk of the content with one information box answered; the box's texts in seen.
    template <class Dialog>
    bool okWithBox(Dialog &dialog, QStringList *seen)
    {
        answerNextBox(seen, ZFrameDialog::Ok);
        return dialog.onOk();
    }

    ZMediaGroup *prePlans = nullptr;
    ZMediaGroup *programs = nullptr;
};

TEST(NameSuggestions, BaseNamesOnceInFirstOrderAndTheModelAnswersOnlyInsideIt)
{
    const QStringList names = ZAddPrePlanCmbBoxModel::suggestionsFrom(
        {QStringLiteral("a.mp4"), QStringLiteral("A.mp4"), QStringLiteral("a.jpg"), QString(),
         QStringLiteral("/show/clips/intro.final.mov")});
    EXPECT_EQ(names, QStringList({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("intro.final")}));

    ZAddPrePlanCmbBoxModel model;
    model.setTexts(names);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("A"));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
    EXPECT_FALSE(model.data(QModelIndex()).isValid());
}

// A blank name is refused with the texts of the current group; blanks around a name stay
TEST_F(MediaDialogs, SaveAsRefusesABlankNameWithTheTextsOfTheCurrentGroup)
{
    ZMediaGroup *plans = addGroup(prePlans, QStringLiteral("预案组1"), 8);
    const struct
    {
        ZMediaGroup *current;
        QString title;
        QString message;
    } cases[] = {
        {kvGroup(), QStringLiteral("另存为主KV"), QStringLiteral("主KV名称为空")},
        {plans, QStringLiteral("另存为播放预案"), QStringLiteral("预案名称为空")},
        {programs, QStringLiteral("另存为节目"), QStringLiteral("节目名称为空")},
        {nullptr, QStringLiteral("另存为节目"), QStringLiteral("节目名称为空")},
    };
    for (const auto &c : cases) {
        manager->setCurrentGroup(c.current);
        ZAddPrePlanDlg dialog;
        QString blank = QStringLiteral("   ");
        dialog.setParam(&blank);
        QStringList seen;
        EXPECT_FALSE(okWithBox(dialog, &seen)) << qPrintable(c.title);
        EXPECT_TRUE(seen.contains(c.title)) << qPrintable(seen.join('|'));
        EXPECT_TRUE(seen.contains(c.message)) << qPrintable(seen.join('|'));
        EXPECT_EQ(dialog.nameBox()->currentText(), blank) << "the typed text stays";
    }
    manager->setCurrentGroup(plans);
    ZAddPrePlanDlg dialog;
    dialog.setLabelText(QStringLiteral("预案名称 :"));
    EXPECT_EQ(dialog.caption()->text(), QStringLiteral("预案名称 :"));
    QString spaced = QStringLiteral("  开场  ");
    dialog.setParam(&spaced);
    EXPECT_TRUE(dialog.onOk());
    st_AddPrePlanParamStru result;
    result.kvPicture = true;
    dialog.getParam(&result);
    EXPECT_EQ(result.name, spaced) << "names come back untrimmed";
    EXPECT_FALSE(result.insert);
    EXPECT_TRUE(result.kvPicture) << "the caller's flags stay";
    EXPECT_EQ(dialog.height(), 70);
}

// Return in the name box confirms the frame with the proposed name, as the operator expects
TEST_F(MediaDialogs, ReturnInTheNameBoxConfirmsTheProposedName)
{
    manager->setCurrentGroup(programs);
    auto *content = new ZAddPrePlanDlg;
    ZFrameDialog dialog(QStringLiteral("另存为播放预案"), content, ZFrameDialog::Ok | ZFrameDialog::Cancel, nullptr,
                        false);
    QString proposed = QStringLiteral("预案1");
    dialog.initDialog(&proposed);
    QTimer::singleShot(0, content, [content] {
        content->nameBox()->setFocus();
        QTest::keyClick(content->nameBox(), Qt::Key_Return);
    });
    ASSERT_EQ(dialog.exec(), int(ZFrameDialog::Ok));
    st_AddPrePlanParamStru result;
    dialog.getResult(&result);
    EXPECT_EQ(result.name, proposed);
}

TEST_F(MediaDialogs, TheNoTipSettingIsWrittenOnlyWhenTheCheckChanged)
{
    manager->setCurrentGroup(programs);
    ZConfiger *config = ZConfiger::instance();
    QSignalSpy changes(config, &ZConfiger::configChanged);
    const auto writes = [&changes] {
        int n = 0;
        for (const QList<QVariant> &call : changes)
            n += call.at(0).toStringList().count(kNoTip);
        return n;
    };
    QString name = QStringLiteral("节目A");
    {
        ZAddPrePlanDlg dialog;
        dialog.setParam(&name);
        EXPECT_FALSE(dialog.notifyCheck()->isChecked());
        EXPECT_TRUE(dialog.onOk());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(writes(), 0) << "unchanged: nothing written";
    {
        ZAddPrePlanDlg dialog;
        dialog.setParam(&name);
        dialog.notifyCheck()->click();
        EXPECT_TRUE(dialog.onOk());
    }
    ASSERT_TRUE(waitFor([&] { return config->getConfigBool(kNoTip); })) << "ticked: the setting follows";
    EXPECT_EQ(writes(), 1);
    ZAddPrePlanDlg again;
    EXPECT_TRUE(again.notifyCheck()->isChecked()) << "the check starts from the setting";
}

// The new-group dialog compares with the groups right below the program library only
TEST_F(MediaDialogs, NewGroupRefusesBlankAndTakenNamesUnderTheProgramLibrary)
{
    ZMediaGroup *taken = addGroup(programs, QStringLiteral("演出"), 256);
    addGroup(taken, QStringLiteral("深层"), 256);
    ZMediaGroup *plans = addGroup(prePlans, QStringLiteral("预案组1"), 8);
    const struct
    {
        ZMediaGroup *current;
        QString typed;
        bool accepted;
        QString title;
        QString message;
    } cases[] = {
        {programs, QStringLiteral("  "), false, QStringLiteral("新建节目分组"), QStringLiteral("节目分组名称为空")},
        {plans, QString(), false, QStringLiteral("新建预案分组"), QStringLiteral("预案分组名称为空")},
        {programs, QStringLiteral(" 演出 "), false, QStringLiteral("新建节目分组"), QStringLiteral("与其他组名称相同")},
        {plans, QStringLiteral("演出"), false, QStringLiteral("新建预案分组"), QStringLiteral("与其他组名称相同")},
        {programs, QStringLiteral("深层"), true, {}, {}},
        {nullptr, QStringLiteral("新组"), true, {}, {}},
    };
    for (const auto &c : cases) {
        manager->setCurrentGroup(c.current);
        ZAddProgramDlg dialog;
        dialog.setLabelText(QStringLiteral("分组名称 :"));
        QString typed = c.typed;
        dialog.setParam(&typed);
        QStringList seen;
        if (c.accepted) {
            EXPECT_TRUE(dialog.onOk()) << qPrintable(c.typed);
        } else {
            EXPECT_FALSE(okWithBox(dialog, &seen)) << qPrintable(c.typed);
            EXPECT_TRUE(seen.contains(c.title)) << qPrintable(seen.join('|'));
            EXPECT_TRUE(seen.contains(c.message)) << qPrintable(seen.join('|'));
        }
        QString back;
        dialog.getParam(&back);
        EXPECT_EQ(back, c.typed) << "untrimmed";
    }
    // Letter case counts
    taken->setName(QStringLiteral("Show"));
    manager->setCurrentGroup(programs);
    ZAddProgramDlg dialog;
    dialog.nameEdit()->setText(QStringLiteral("show"));
    EXPECT_TRUE(dialog.onOk());
    EXPECT_EQ(dialog.height(), 30);
}

TEST(StreamAddress, TheAddressComesBackTrimmed)
{
    ZAddHttpMediaDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(375, 80));
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("请输入网络URL：")));
    EXPECT_TRUE(texts.contains(QStringLiteral("支持http、https、rtsp、rtmp等格式")));
    const QPair<QString, QString> cases[] = {
        {QStringLiteral(" rtsp://127.0.0.1:8554/a \t"), QStringLiteral("rtsp://127.0.0.1:8554/a")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto &c : cases) {
        dialog.addressEdit()->setText(c.first);
        QString address = QStringLiteral("old");
        dialog.getParam(&address);
        EXPECT_EQ(address, c.second);
    }
}

TEST_F(MediaDialogs, PropertiesShowDurationResolutionFolderAndWidenForLongTexts)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("clip.mp4"), QStringLiteral("silent"), 1);
    ASSERT_TRUE(clip);
    st_MediaInfoStru &info = clip->info();
    info.width = 1920;
    info.height = 1080;
    const struct
    {
        qint64 duration;
        QString shown;
    } durations[] = {{(3600 + 120 + 5) * 1000, QStringLiteral("01:02:05")}, {25 * 3600 * 1000, QStringLiteral("25:00:00")}};
    for (const auto &d : durations) {
        info.duration = d.duration;
        ZAVPropertyDlg dialog;
        dialog.setParam(clip);
        const QStringList values = dialog.values();
        ASSERT_EQ(values.size(), 6);
        EXPECT_EQ(values.at(0), info.name);
        EXPECT_EQ(values.at(1), QFileInfo(clip->path()).path());
        EXPECT_EQ(values.at(2), d.shown);
        EXPECT_EQ(values.at(4), QStringLiteral("1920*1080"));
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("label_resolution"))->text(), values.at(4));
    }

    info.path = QStringLiteral("/a/b.mp4");
    info.formatText = QStringLiteral("h264");
    ZAVPropertyDlg narrow;
    narrow.show();
    const int before = narrow.width();
    const int labelBefore = narrow.folderLabel()->width();
    narrow.setParam(clip);
    EXPECT_EQ(narrow.width(), before) << "short texts keep the first width";
    EXPECT_EQ(narrow.folderLabel()->width(), labelBefore);

    info.path = QStringLiteral("/show/") + QString(QStringLiteral("very-long-folder-name/")).repeated(12) +
                QStringLiteral("clip.mp4");
    ZAVPropertyDlg wide;
    wide.show();
    wide.setParam(clip);
    const int w = QFontMetrics(wide.folderLabel()->font()).horizontalAdvance(QFileInfo(info.path).path());
    EXPECT_EQ(wide.folderLabel()->width(), w + 100);
    EXPECT_EQ(wide.width(), w + 160);
}

// A path of some 170 characters wraps onto more lines than the view's first 161 pixels hold: in
// the program's look, the view in its frame grows until the whole path shows across its column
TEST_F(MediaDialogs, TheErrorViewInItsFrameShowsAWholeLongPath)
{
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(loadApplicationStyleSheet());
    ZMediaItemBase *clip = addClip(media, QStringLiteral("gone.mp4"), QStringLiteral("silent"), 1);
    ASSERT_TRUE(clip);
    clip->info().path = QStringLiteral("/media/") + QStringLiteral("stills-of-the-opening-night-").repeated(6)
                        + QStringLiteral("/gone.mp4");
    clip->info().excp = QStringLiteral("内核打开失败");
    auto *content = new ZMediaErrorDialog;
    ZFrameDialog frame(QStringLiteral("属性"), content, ZFrameDialog::Ok, nullptr, false);
    frame.initDialog(clip);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::processEvents();
    auto *path = content->findChild<QLabel *>(QStringLiteral("path"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), clip->path());
    EXPECT_GE(path->height(), path->heightForWidth(path->width())) << "the path is cut at " << path->height() << " pixels";
    // Its column: right of the captions, up to the copy button
    EXPECT_GE(path->geometry().right() + 30, content->copyButton()->geometry().left())
        << "the path's label ends at " << path->geometry().right();
    EXPECT_GE(content->height(), 161);
    frame.hide();
    qApp->setStyleSheet(sheet);
}

TEST_F(MediaDialogs, TheErrorViewCopiesThePathTheLiveItemHoldsNow)
{
    ZMediaItemBase *clip = addClip(media, QStringLiteral("bad.mp4"), QStringLiteral("silent"), 1);
    ASSERT_TRUE(clip);
    clip->info().excp = QStringLiteral("内核打开失败");
    ZMediaErrorDialog dialog;
    dialog.setParam(nullptr);
    EXPECT_TRUE(dialog.errorText().isEmpty()) << "a null item changes nothing";
    dialog.setParam(clip);
    EXPECT_EQ(dialog.errorText(), QStringLiteral("内核打开失败"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("type"))->text(), clip->typeName());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("path"))->text(), clip->path());
    EXPECT_EQ(dialog.copyButton()->text(), QStringLiteral("复制"));

    clip->info().path = QStringLiteral("/moved/bad.mp4");
    dialog.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/moved/bad.mp4"));

    QApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(manager->removeItem(clip));
    dialog.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "a removed item copies nothing";
}

} // namespace

namespace {

// Each call posts its own command: calls in a row add as many items, none merged into another
class AddCommands : public mediatest::LibraryTest
{
protected:
    ZMediaItemBase *waitItem(const QString &guid)
    {
        ZMediaItemBase *item = nullptr;
        waitFor([&] { return (item = manager->findItem(guid)) != nullptr; });
        return item;
    }
};

TEST_F(AddCommands, FilesStreamsAndPlayListsArePostedOneCommandEach)
{
    const QStringList paths = {makeClip(QStringLiteral("a.mp4"), QStringLiteral("silent")),
                               makeClip(QStringLiteral("b.mp4"), QStringLiteral("silent"))};
    const QStringList files = {ZSafeObjectRegistry::createGuid(), ZSafeObjectRegistry::createGuid()};
    for (int i = 0; i < 2; ++i)
        queueAddFileCommand(media->guid(), paths.at(i), files.at(i));
    EXPECT_EQ(manager->findItem(files.at(0)), nullptr) << "posted, not run at once";
    for (int i = 0; i < 2; ++i) {
        ZMediaItemBase *item = waitItem(files.at(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->parentGroup(), media);
        EXPECT_EQ(item->path(), paths.at(i));
    }
    const QString path = paths.at(0);

    const QStringList streams = {ZSafeObjectRegistry::createGuid(), ZSafeObjectRegistry::createGuid()};
    for (const QString &guid : streams)
        queueAddNetLiveStreamCommand(guid, media->guid(), QStringLiteral("rtsp://127.0.0.1:8554/a"));
    for (const QString &guid : streams) {
        ZMediaItemBase *item = waitItem(guid);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->path(), QStringLiteral("rtsp://127.0.0.1:8554/a"));
    }
    const QString lost = ZSafeObjectRegistry::createGuid();
    queueAddNetLiveStreamCommand(lost, ZSafeObjectRegistry::createGuid(), QStringLiteral("rtsp://127.0.0.1:8554/b"));
    const QString after = ZSafeObjectRegistry::createGuid();
    queueAddNetLiveStreamCommand(after, media->guid(), QStringLiteral("rtsp://127.0.0.1:8554/c"));
    ASSERT_NE(waitItem(after), nullptr);
    EXPECT_EQ(manager->findItem(lost), nullptr) << "an unknown group adds nothing";

    st_PlayListParam record;
    record.name = QStringLiteral("list");
    st_PlayListParam::_PlayItemInfo entry;
    entry.resourceid = files.at(0);
    entry.path = path;
    record.file = {entry};
    const QStringList lists = {ZSafeObjectRegistry::createGuid(), ZSafeObjectRegistry::createGuid()};
    for (const QString &guid : lists)
        queueAddPlaylistCommand(guid, record);
    for (const QString &guid : lists) {
        ZMediaItemBase *item = waitItem(guid);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parentGroup(), manager->topGroup(ZMediaManager::PlaylistGroupType));
    }
}

} // namespace
