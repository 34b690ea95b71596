// A count-down's name typed in its settings dialog: Ok runs the settings command as every host
// runs it (rebuilt from its pack), and the name reaches the item, its tile, a copy placed on a
// program, the saved library and a second host that rebuilds the command from what was sent; a
// blank name keeps the item's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <memory>

#include "actions/media/cmdaddtimer.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/widgets/ztextticker.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "mediacommandfixture.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/mediapanels/zpositivetime.h"
#include "zvdialoganswer.h"

namespace mediacmdtest {
namespace {

// The pack of the item of the GUID in a saved library section; null when none.
ZDataPack itemPackIn(const ZDataPack &section, const QString &guid)
{
    if (section.value(QStringLiteral("resourceid")).toString() == guid)
        return section;
    for (const ZDataPack &child : section.children()) {
        const ZDataPack found = itemPackIn(child, guid);
        if (found.isValid())
            return found;
    }
    return ZDataPack();
}

class TimerName : public MediaCommandTest
{
protected:
    void TearDown() override
    {
        copy.reset();
        grid.reset();
        MediaCommandTest::TearDown();
    }

    // A count-down (or count-up) as the library adds it, under a new GUID in the media group
    ZCountDownMediaItem *addTimer(bool countDown)
    {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddTimer(guid, media, countDown)));
        return qobject_cast<ZCountDownMediaItem *>(manager->findItem(guid));
    }
    // The item's tile in a thumbnail grid of its group
    ZMediaPlayerWidget *tileOf(ZMediaItemBase *item)
    {
        grid = std::make_unique<ZMediaPlayContainer>();
        grid->resize(800, 600);
        grid->setGroup(item->parentGroup(), {});
        return grid->tileOf(item);
    }
    // "设置" on the tile: the name and the fixed text typed into the real dialog, then Ok
    static void editOnTile(ZMediaPlayerWidget *tile, const QString &name, const QString &prefix)
    {
        QStringList seen;
        bool typed = false;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok, [&](QDialog *dialog) {
            auto *page = dialog->findChild<ZPositiveTime *>();
            ASSERT_TRUE(page);
            page->nameEdit()->setText(name);
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_prefix"))->setText(prefix);
            typed = true;
        });
        tile->menuExec(1407);
        EXPECT_TRUE(typed) << "the settings dialog came up";
    }

    std::unique_ptr<ZMediaPlayContainer> grid;
    std::unique_ptr<ZProgramCountDownItem> copy;
};

TEST_F(TimerName, ANameTypedInTheDialogReachesTheItemItsTileACopyTheSavedLibraryAndAPeer)
{
    const struct
    {
        const char *kind;
        bool countDown;
    } kinds[] = {{"count-down", true}, {"count-up", false}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        resetLibrary();
        ZCountDownMediaItem *timer = addTimer(kind.countDown);
        ASSERT_TRUE(timer);
        const QString guid = timer->guid();
        const QString before = timer->name();
        ASSERT_FALSE(before.isEmpty());
        ZMediaPlayerWidget *tile = tileOf(timer);
        ASSERT_TRUE(tile);
        copy = std::make_unique<ZProgramCountDownItem>(ZSafeObjectRegistry::createGuid(), timer);
        ASSERT_TRUE(copy->createCore(timer, copy->previewMode())) << "the copy is placed";
        ASSERT_EQ(copy->fileInfo()->name.toStdString(), before.toStdString());
        // What a peer holds: the library as it stood before the dialog
        const ZDataPack peerLibrary = manager->writeMediaLibs().clone();
        client.sent.clear();

        editOnTile(tile, QStringLiteral("  开场  "), QStringLiteral("距开场"));
        drainPosted();
        EXPECT_EQ(timer->name().toStdString(), "开场") << "the item takes the name, trimmed";
        EXPECT_EQ(timer->settings()._prefixStr.toStdString(), "距开场");
        EXPECT_EQ(tile->nameTicker()->toolTip().toStdString(), "开场") << "the tile shows it";
        EXPECT_EQ(copy->fileInfo()->name.toStdString(), "开场") << "the placed copy follows";
        ASSERT_EQ(client.sent.size(), 1) << "one settings command went to the group";
        EXPECT_EQ(client.sent.first().type, 245);
        const QList<commandtest::RecordingClient::Sent> sentByFirstHost = client.sent;

        // Saved and opened again
        const ZDataPack saved = itemPackIn(manager->writeMediaLibs(), guid);
        ASSERT_TRUE(saved.isValid());
        EXPECT_EQ(saved.value(QStringLiteral("name")).toString().toStdString(), "开场");
        copy.reset();
        grid.reset();
        reopenLibrary();
        auto *reopened = qobject_cast<ZCountDownMediaItem *>(manager->findItem(guid));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->name().toStdString(), "开场");
        EXPECT_EQ(reopened->settings()._prefixStr.toStdString(), "距开场");

        // A blank name keeps the item's; the rest of the dialog still applies
        ZMediaPlayerWidget *reopenedTile = tileOf(reopened);
        ASSERT_TRUE(reopenedTile);
        client.sent.clear();
        editOnTile(reopenedTile, QStringLiteral("   "), QStringLiteral("还有"));
        drainPosted();
        EXPECT_EQ(reopened->name().toStdString(), "开场");
        EXPECT_EQ(reopened->settings()._prefixStr.toStdString(), "还有");
        EXPECT_EQ(reopenedTile->nameTicker()->toolTip().toStdString(), "开场");
        client.sent.clear();
        grid.reset();

        // A second host with the library of before, then the command as it went to the group
        resetLibrary();
        manager->readMediaLibs(peerLibrary, false);
        auto *peer = qobject_cast<ZCountDownMediaItem *>(manager->findItem(guid));
        ASSERT_TRUE(peer);
        ASSERT_EQ(peer->name().toStdString(), before.toStdString());
        ZMediaPlayerWidget *peerTile = tileOf(peer);
        ASSERT_TRUE(peerTile);
        copy = std::make_unique<ZProgramCountDownItem>(ZSafeObjectRegistry::createGuid(), peer);
        ASSERT_TRUE(copy->createCore(peer, copy->previewMode()));
        client.sent = sentByFirstHost;
        replayRecorded();
        EXPECT_EQ(peer->name().toStdString(), "开场") << "the peer's item takes the name";
        EXPECT_EQ(peer->settings()._prefixStr.toStdString(), "距开场");
        EXPECT_EQ(peerTile->nameTicker()->toolTip().toStdString(), "开场");
        EXPECT_EQ(copy->fileInfo()->name.toStdString(), "开场");
        copy.reset();
        grid.reset();
    }
}

} // namespace
} // namespace mediacmdtest
