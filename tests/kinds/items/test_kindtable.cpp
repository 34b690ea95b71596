// Every media kind's descriptor: registered, every field filled, and its names, type flags,
// pictures and flags answering as the kind tables and masks did before they were folded into the
// descriptors (the frozen cases).
#include <gtest/gtest.h>

#include <QColor>
#include <QPair>
#include <QString>
#include <QStringList>
#include <iterator>

#include "base/core/zglobalinitializer.h"
#include "kindtablecases.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"

using kindtable::Cases;
using kindtable::KindCase;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

bool inMasks(const KindCase &kind, const char *flag)
{
    return text(kind.masks).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(text(flag));
}

} // namespace

TEST(KindTable, TheNameTablesAnswerAsFrozen)
{
    for (const KindCase &kind : Cases) {
        EXPECT_EQ(ZMediaManager::typeName(kind.bit), text(kind.libraryName)) << kind.bit;
        const QString item = kind.itemName ? text(kind.itemName) : QStringLiteral("未知类型");
        EXPECT_EQ(ZMediaItemBase::typeName(kind.bit), item) << kind.bit;
    }
}

TEST(KindTable, TheTypeFlagsAnswerAsFrozen)
{
    for (const KindCase &kind : Cases)
        EXPECT_EQ(ZMediaManager::typeFlags(kind.bit), kind.typeFlags) << kind.bit;
}

TEST(KindTable, ThePictureTablesAnswerAsFrozen)
{
    for (const KindCase &kind : Cases) {
        EXPECT_EQ(ZMediaKinds::typeIcon(kind.bit), text(kind.icon)) << kind.bit;
        EXPECT_EQ(ZMediaKinds::thumbnailFileOfType(kind.bit, QStringLiteral("/opt/zv")),
                  QStringLiteral("/opt/zv/thumbnail/") + text(kind.thumbnail))
            << kind.bit;
    }
    // A value of no kind has no picture
    EXPECT_EQ(ZMediaKinds::typeIcon(int(0x80000000u)), QString());
    EXPECT_EQ(ZMediaKinds::thumbnailFileOfType(0x3, QStringLiteral("/opt/zv")), QStringLiteral("/opt/zv/thumbnail/"));
}

TEST(KindTable, TheEntrancesAreTheLaunchersTableInItsOrder)
{
    // The kinds and the order of the launcher's entrance table, each with its add command
    const QList<int> entrances = {0x800,    0x200000,  0x40000,   0x400000,  0x80000,
                                  0x100000, 0x1000000, 0x8000000, 0x20000000};
    EXPECT_EQ(ZMediaKinds::entranceKinds(), entrances);
    for (const int bit : entrances) {
        ASSERT_NE(ZMediaKinds::find(bit), nullptr) << bit;
        EXPECT_TRUE(bool(*ZMediaKinds::find(bit)->addCommand)) << bit;
    }
}

TEST(KindTable, EveryKindIsRegisteredAndFillsEveryField)
{
    for (const KindCase &kind : Cases) {
        if (kind.bit == MT_None)
            continue;
        const ZMediaKindInfo *info = ZMediaKinds::find(kind.bit);
        ASSERT_NE(info, nullptr) << kind.bit;
        EXPECT_EQ(info->bit, kind.bit);
        EXPECT_EQ(info->missingFields(), QStringList()) << kind.bit;
    }
    EXPECT_EQ(ZMediaKinds::all().size(), int(std::size(Cases)) - 1);
    EXPECT_EQ(ZMediaKinds::find(MT_None), nullptr);
}

TEST(KindTable, TheRegistryAnswersAsFrozen)
{
    for (const KindCase &kind : Cases) {
        if (kind.bit == MT_None)
            continue;
        EXPECT_EQ(ZMediaKinds::libraryName(kind.bit), text(kind.libraryName)) << kind.bit;
        EXPECT_EQ(ZMediaKinds::itemName(kind.bit), kind.itemName ? text(kind.itemName) : QStringLiteral("未知类型"))
            << kind.bit;
        EXPECT_EQ(ZMediaKinds::typeFlags(kind.bit), kind.typeFlags) << kind.bit;
        EXPECT_EQ(ZMediaKinds::icon(kind.bit), text(kind.icon)) << kind.bit;
        EXPECT_EQ(ZMediaKinds::thumbnail(kind.bit), text(kind.thumbnail)) << kind.bit;
        // The launcher's rule: the kind's own entrance icon, else its icon
        const QString entrance = *kind.entranceIcon ? text(kind.entranceIcon) : text(kind.icon);
        EXPECT_EQ(ZMediaKinds::entranceIcon(kind.bit), entrance) << kind.bit;
        const QColor tile = *kind.tileColour ? QColor(text(kind.tileColour)) : QColor();
        EXPECT_EQ(ZMediaKinds::tileColour(kind.bit), tile) << kind.bit;
    }
}

TEST(KindTable, TheFlagsAnswerAsTheMasksDid)
{
    const QList<QPair<const char *, ZMediaKindInfo::Flag>> flags = {
        {"overlay", ZMediaKindInfo::Overlay},
        {"keepsAspect", ZMediaKindInfo::KeepsAspect},
        {"noVideoInfo", ZMediaKindInfo::NoVideoInfo},
        {"keepsSoundOpen", ZMediaKindInfo::KeepsSoundOpen},
        {"fileBased", ZMediaKindInfo::FileBased},
        {"initAtOnce", ZMediaKindInfo::InitAtOnce},
        {"noThumbnail", ZMediaKindInfo::NoThumbnail},
        {"document", ZMediaKindInfo::Document},
        {"showsFps", ZMediaKindInfo::ShowsFps},
        {"carriesSound", ZMediaKindInfo::CarriesSound},
        {"noSharedCoreReplace", ZMediaKindInfo::NoSharedCoreReplace},
        {"noNaturalEnd", ZMediaKindInfo::NoNaturalEnd},
        {"inMediaLibrary", ZMediaKindInfo::InMediaLibrary},
        {"reprobedFromDisk", ZMediaKindInfo::ReprobedFromDisk},
        {"noDuration", ZMediaKindInfo::NoDuration},
        {"libraryEdit", ZMediaKindInfo::LibraryEdit},
        {"undeletable", ZMediaKindInfo::Undeletable},
        {"batchDrop", ZMediaKindInfo::BatchDrop},
        {"officePages", ZMediaKindInfo::OfficePages},
        {"projectCover", ZMediaKindInfo::ProjectCover},
        {"planSound", ZMediaKindInfo::PlanSound},
        {"pictureModeStill", ZMediaKindInfo::PictureModeStill},
        {"plainFile", ZMediaKindInfo::PlainFile},
        {"fileReplaceable", ZMediaKindInfo::FileReplaceable},
        {"librarySettings", ZMediaKindInfo::LibrarySettings},
        {"libraryEditEntry", ZMediaKindInfo::LibraryEditEntry},
        {"keepOpenChoice", ZMediaKindInfo::KeepOpenChoice},
        {"hasFileLocation", ZMediaKindInfo::HasFileLocation},
        {"liveSource", ZMediaKindInfo::LiveSource},
        {"aspectChoice", ZMediaKindInfo::AspectChoice},
        {"noSoundOutput", ZMediaKindInfo::NoSoundOutput},
        {"listShowsLoading", ZMediaKindInfo::ListShowsLoading},
        {"listPlainThumb", ZMediaKindInfo::ListPlainThumb},
        {"progressWide", ZMediaKindInfo::ProgressWide},
        {"progressSeekable", ZMediaKindInfo::ProgressSeekable},
    };
    for (const KindCase &kind : Cases) {
        for (const auto &flag : flags) {
            EXPECT_EQ(ZMediaKinds::has(kind.bit, flag.second), inMasks(kind, flag.first))
                << kind.bit << " " << flag.first;
            if (const ZMediaKindInfo *info = ZMediaKinds::find(kind.bit)) {
                EXPECT_EQ(info->has(flag.second), inMasks(kind, flag.first)) << kind.bit << " " << flag.first;
            }
        }
    }
    // The media library's groups accept what the old mask named
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::InMediaLibrary), 0xFCFBFF);
    // The masks read against stored type values: the same bits, so every stored value answers alike
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::BatchDrop), 0x7088b0ed);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::OfficePages), 0xA040);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ProjectCover), 0x1005);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::PlanSound), 0x1483);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::PictureModeStill), 0x5080b4e9);
    // Masks that equal an older flag's kinds now ask that flag
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::Document), 0xE040);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::NoNaturalEnd), 0x69fcb8fc);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::CarriesSound), 0x4a3);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ShowsFps), 0x548004a1);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::FileBased), 0x1000e047);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::KeepsSoundOpen), 0x800020);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ReprobedFromDisk), 0x3);
    // The flags past the 32nd bit answer like the others
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::PlainFile), 0xE047);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::FileReplaceable), 0xA047);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::LibrarySettings), 0x1000f069);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::LibraryEditEntry), 0x297c0c10);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::KeepOpenChoice), 0x40800020);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::HasFileLocation), 0x1001e047);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::LiveSource), 0x20 | 0x80 | 0x800000);
    // (the keep-aspect mask's top bit named no kind)
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::AspectChoice), int(0xfefffffdu & 0x7fffffffu));
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::NoSoundOutput), 0x397c0814);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ListShowsLoading), 0x800007);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ListPlainThumb), 0x800022);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ProgressWide), 0x10001405);
    EXPECT_EQ(ZMediaKinds::kindsWith(ZMediaKindInfo::ProgressSeekable), 0x10000403);
    ASSERT_NE(ZMediaKinds::find(MT_Video), nullptr);
    EXPECT_TRUE(ZMediaKinds::find(MT_Video)->has(ZMediaKindInfo::ProgressSeekable));
    EXPECT_FALSE(ZMediaKinds::find(MT_Video)->has(ZMediaKindInfo::NoSoundOutput));
}

TEST(KindTable, ARegistrationThatMissesAFieldOrTakesABitIsRefused)
{
    ZMediaKindInfo partial;
    partial.bit = MT_Video;
    partial.libraryName = "x";
    EXPECT_TRUE(partial.missingFields().contains(QStringLiteral("flags")));
    EXPECT_FALSE(ZMediaKinds::registerKind(partial));
    ZMediaKindInfo copy = *ZMediaKinds::find(MT_Video);
    copy.libraryName = "x";
    EXPECT_FALSE(ZMediaKinds::registerKind(copy));
    EXPECT_EQ(ZMediaKinds::libraryName(MT_Video), QStringLiteral("视频"));
}

TEST(KindTable, AHigherAreaGivesAKindItsLaterCreators)
{
    // The show gave video its file item at start-up, as the program container finds it
    ASSERT_NE(ZMediaKinds::find(MT_Video), nullptr);
    EXPECT_TRUE(bool(*ZMediaKinds::find(MT_Video)->fileItem));
    EXPECT_TRUE(ZGlobalInitializer::instance()->programFileItemCreators().contains(MT_Video));

    int shown = 0;
    EXPECT_TRUE(ZMediaKinds::setSettingsDialog(MT_Weather, [&shown](ZMediaItemBase *, QWidget *) {
        ++shown;
        return true;
    }));
    const ZMediaKindInfo *weather = ZMediaKinds::find(MT_Weather);
    ASSERT_NE(weather, nullptr);
    ASSERT_TRUE(bool(*weather->settingsDialog));
    EXPECT_TRUE((*weather->settingsDialog)(nullptr, nullptr));
    EXPECT_EQ(shown, 1);

    int made = 0;
    EXPECT_TRUE(ZMediaKinds::setAddCommand(MT_CountDown, [&made](const QString &, ZMediaGroup *) -> ZCMD::ZCommandBase * {
        ++made;
        return nullptr;
    }));
    EXPECT_EQ((*ZMediaKinds::find(MT_CountDown)->addCommand)(QString(), nullptr), nullptr);
    EXPECT_EQ(made, 1);

    // Nothing for a kind nobody registered, nor an empty creator
    EXPECT_FALSE(ZMediaKinds::setSettingsDialog(MT_None, [](ZMediaItemBase *, QWidget *) { return true; }));
    EXPECT_FALSE(ZMediaKinds::setAddCommand(MT_Weather, nullptr));
    EXPECT_FALSE(ZMediaKinds::setFileItemCreator(MT_None, [](const QString &, ZMediaItemBase *) {
        return static_cast<ZProgramFileItemBase *>(nullptr);
    }));
    EXPECT_TRUE(bool(*ZMediaKinds::find(MT_Weather)->addCommand));
}
