#include <gtest/gtest.h>

#include "base/core/zconsttables.h"
#include "base/core/zuitables.h"
#include "model/media/zmediakindinfo.h"

TEST(ConstTables, FixedIdsAndSizes)
{
    EXPECT_EQ(NULLPTR_GUID, QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(KV_GROUP_ID, QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"));
    EXPECT_EQ(KV2019_GROUP_ID, QStringLiteral("{L5E17BEA-B0BW-4CC6-81F8-F22B9D9F2EB0}"));
    EXPECT_EQ(SPLITMEDIA_GROUP_ID, QStringLiteral("{SPLITMEDIA_GROUP_ID}"));
    ASSERT_EQ(g_BoxBodyCellIds.size(), 20);
    EXPECT_EQ(g_BoxBodyCellIds.first(), QStringLiteral("{0CBAC6A5-4A88-4F4E-8153-A761062E6B98}"));
    EXPECT_EQ(g_BoxBodyCellIds.last(), QStringLiteral("{C932C10C-E0E7-4890-A6EC-88D2E653AAA1}"));
    EXPECT_EQ(QSet<QString>(g_BoxBodyCellIds.begin(), g_BoxBodyCellIds.end()).size(), 20);
    ASSERT_EQ(g_OfficeResolutions.size(), 25);
    EXPECT_EQ(g_OfficeResolutions.first(), QSize(3840, 2160));
    EXPECT_EQ(g_OfficeResolutions.at(8), QSize(1920, 1080));
    EXPECT_EQ(g_OfficeResolutions.last(), QSize(800, 600));
    EXPECT_EQ(PROJECT_BACKUP_DIR, QStringLiteral("backup"));
    EXPECT_EQ(PROJECT_TEMP_SUFFIX, QStringLiteral(".A68AE516-8808-40D3-9115-9E7F53575893"));
    EXPECT_EQ(TABLE_COPY_MIME, QStringLiteral("ZORVAN/TABLE-COPY"));
    EXPECT_EQ(g_LotteryImageFilters, QStringList({"*.jpg", "*.png"}));
}

TEST(ConstTables, Splicing)
{
    struct Case
    {
        QString stored;
        bool present;
        int id;
    } cases[] = {{"2x2", true, 5}, {"4x1", true, 7}, {"5x5", true, 0}, {"", true, 0}, {"", false, 0}, {"3x1", false, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ZConstTables::splicingId(c.stored, c.present), c.id) << qPrintable(c.stored);
    EXPECT_EQ(ZConstTables::splicingName(3), QStringLiteral("1x4"));
    EXPECT_EQ(ZConstTables::splicingName(8), QString());
}

TEST(ConstTables, SyncRequestIds)
{
    for (int id : {10001, 10008, 10010, 10013})
        EXPECT_TRUE(ZConstTables::isSyncRequest(id)) << id;
    for (int id : {10009, 10011, 10012, 10000, 10014})
        EXPECT_FALSE(ZConstTables::isSyncRequest(id)) << id;
}

TEST(ConstTables, MediaTypesByExtension)
{
    struct Case
    {
        const char *file;
        int type;
    } cases[] = {{"clip.MKV", 0x1},     {"song.flac", 0x2}, {"/a/b/photo.JpEg", 0x4}, {"deck.pptx", 0x40},
                 {"letter.doc", 0x2000}, {"x.pdf", 0x4000}, {"sheet.wks", 0x8000},    {"notes.txt", 0},
                 {"noextension", 0},     {"archive.tar.gz", 0}, {"camera.MXF", 0x1},      {"voice.opus", 0x2},
                 {"still.webp", 0x4},    {"clip.ogv", 0x1},  {"take.aiff", 0x2}};
    for (const Case &c : cases)
        EXPECT_EQ(ZConstTables::mediaTypeOfFile(c.file), c.type) << c.file;
    EXPECT_EQ(ZConstTables::extensionsOfType(0x4000), QStringList({"pdf"}));
    EXPECT_EQ(ZConstTables::extensionsOfType(0x40), QStringList({"ppt", "pptx"}));
    EXPECT_TRUE(ZConstTables::extensionsOfType(0x8).isEmpty());
    EXPECT_EQ(ZConstTables::extensionsOfType(0x1).size(), 28);
    const QStringList all = ZConstTables::allExtensions();
    EXPECT_EQ(all.first(), QStringLiteral("mp4"));
    EXPECT_EQ(all.last(), QStringLiteral("wks"));
    EXPECT_EQ(all.size(), 28 + 19 + 9 + 2 + 2 + 1 + 7);
}

TEST(ConstTables, KeyPictureShortcuts)
{
    QSet<QString> alive{"planA", "planB", "planC"};
    const auto isAlive = [&](const QString &id) { return alive.contains(id); };
    EXPECT_EQ(g_KVShortcutItems.keys(), QStringList({"Alt+1", "Alt+2", "Alt+3"}));
    EXPECT_EQ(ZConstTables::kvShortcutText(1), QStringLiteral("Alt+2"));
    EXPECT_EQ(ZConstTables::kvShortcutText(-1), QString());
    EXPECT_EQ(ZConstTables::kvShortcutSlot("Alt+3"), 2);
    EXPECT_EQ(ZConstTables::kvShortcutSlot(""), -1);

    EXPECT_EQ(ZConstTables::assignKVShortcut("planA", 1, isAlive), QString());
    EXPECT_EQ(ZConstTables::kvShortcutHolder("Alt+2", isAlive), QStringLiteral("planA"));
    // B takes Alt+2 from A
    EXPECT_EQ(ZConstTables::assignKVShortcut("planB", 1, isAlive), QStringLiteral("planA"));
    EXPECT_EQ(ZConstTables::kvShortcutHolder("Alt+2", isAlive), QStringLiteral("planB"));
    // B moves to Alt+1: Alt+2 is free again
    EXPECT_EQ(ZConstTables::assignKVShortcut("planB", 0, isAlive), QString());
    EXPECT_EQ(ZConstTables::kvShortcutHolder("Alt+2", isAlive), QString());
    EXPECT_EQ(ZConstTables::kvShortcutHolder("Alt+1", isAlive), QStringLiteral("planB"));
    // A holder that is gone counts as none and is cleared
    alive.remove("planB");
    EXPECT_EQ(ZConstTables::assignKVShortcut("planC", 0, isAlive), QString());
    EXPECT_EQ(g_KVShortcutItems.value("Alt+1"), QStringLiteral("planC"));
    // Giving the shortcut up
    EXPECT_EQ(ZConstTables::assignKVShortcut("planC", -1, isAlive), QString());
    EXPECT_EQ(g_KVShortcutItems.value("Alt+1"), QString());
    ZConstTables::releaseKVShortcuts("planA");
}

TEST(ConstTables, EffectChangeFlags)
{
    EXPECT_EQ(g_EffectChangeFlags.size(), 29);
    EXPECT_EQ(ZConstTables::effectTypesOfMask((1ull << 17) | (1ull << 50)), QList<int>({1, 28}));
    EXPECT_EQ(ZConstTables::effectTypesOfMask((1ull << 49) | (1ull << 50)), QList<int>({29, 28}));
    EXPECT_EQ(ZConstTables::effectTypesOfMask((1ull << 32) | (1ull << 31) | 0xFFFF), QList<int>({15}));
    EXPECT_TRUE(ZConstTables::effectTypesOfMask(1ull << 33).isEmpty());
}

TEST(ConstTables, SerialTestFrames)
{
    auto frame = [](const QList<int> &command) {
        QList<int> bytes;
        for (char c : ZConstTables::comProtocolFrame(command))
            bytes << quint8(c);
        return bytes;
    };
    EXPECT_EQ(frame({18, 255, 1, 0, 0, 0}), QList<int>({20, 2, 5, 13, 0, 255, 1, 0, 0, 0, 40, 13, 10}));
    EXPECT_EQ(frame({13}), QList<int>({20, 20, 13, 10}));
    EXPECT_EQ(frame({1}), QList<int>({20, 0, 10, 10, 0, 170, 0, 210, 13, 10}));
    EXPECT_TRUE(frame({19}).isEmpty());
    EXPECT_TRUE(frame({}).isEmpty());
}

TEST(UiTables, TemplateAndBlendColours)
{
    EXPECT_EQ(ZUiTables::templatePreviewColor("普通", 8), QColor("#2981ef"));
    EXPECT_EQ(ZUiTables::templatePreviewColor("三分屏", 2), QColor("#00ffd3"));
    EXPECT_EQ(ZUiTables::templatePreviewColor("三分屏", 3), QColor("#2981ef"));
    EXPECT_EQ(ZUiTables::templatePreviewColor("x", 6), QColor("#ffb85c"));

    quint32 argb = 0;
    EXPECT_FALSE(ZUiTables::mergeTestFill(0, &argb));
    EXPECT_EQ(argb, 0xFFFFFFFFu);
    EXPECT_TRUE(ZUiTables::mergeTestFill(3, &argb));
    EXPECT_EQ(argb, 0xFFFF0000u);
    EXPECT_FALSE(ZUiTables::mergeTestFill(6, &argb));

    EXPECT_EQ(ZUiTables::mergeLineColorIndex(125, 125, 125), 9);
    EXPECT_EQ(ZUiTables::mergeLineColorIndex(51, 255, 99), 3);
    EXPECT_EQ(ZUiTables::mergeLineColorIndex(1, 2, 3), -1);
}

TEST(UiTables, PalettesFontsAndButtonText)
{
    ASSERT_EQ(g_MidiPadPalette.size(), 128);
    EXPECT_EQ(g_MidiPadPalette.at(5), QStringLiteral("#FF0000"));
    EXPECT_EQ(g_MidiPadPalette.at(43), QStringLiteral("#00D819"));
    EXPECT_EQ(g_MidiPadPalette.at(127), QStringLiteral("#4B1502"));
    const QStringList dark = ZUiTables::midiPadPalette(1);
    EXPECT_EQ(dark.size(), 128);
    EXPECT_EQ(QSet<QString>(dark.begin(), dark.end()), QSet<QString>({"#242425"}));
    EXPECT_EQ(ZUiTables::midiPadPalette(0), g_MidiPadPalette);
    EXPECT_EQ(g_FontSizes.size(), 17);
    EXPECT_EQ(g_FontSizes.first(), QStringLiteral("6"));
    EXPECT_EQ(g_FontSizes.last(), QStringLiteral("72"));

    EXPECT_EQ(ZUiTables::toolTextColor(true, true, true), QColor(153, 153, 153));
    EXPECT_EQ(ZUiTables::toolTextColor(false, true, true), QColor(102, 102, 102));
    EXPECT_EQ(ZUiTables::toolTextColor(true, false, true), QColor(255, 255, 255));
    EXPECT_EQ(ZUiTables::toolTextColor(true, false, false), QColor(171, 175, 178));
}

TEST(UiTables, IconsAndThumbnails)
{
    EXPECT_EQ(ZMediaKinds::typeIcon(0x2), QStringLiteral(":/mediaitem/Resources/mediaItem/icon_mp3_bokong.png"));
    EXPECT_TRUE(ZMediaKinds::typeIcon(0x1000).isEmpty());
    EXPECT_TRUE(ZMediaKinds::thumbnail(0x100).isEmpty());
    // The unknown file's row and the kinds': 25 icons and 23 thumbnails
    int icons = 1, thumbnails = 1;
    for (const ZMediaKindInfo *kind : ZMediaKinds::all()) {
        icons += kind->icon->isEmpty() ? 0 : 1;
        thumbnails += kind->thumbnail->isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(icons, 25);
    EXPECT_EQ(thumbnails, 23);
    EXPECT_EQ(ZMediaKinds::typeIcon(0), g_UnknownMediaIcon);
    EXPECT_EQ(ZMediaKinds::thumbnailFileOfType(0x1000, "/opt/zv"), QStringLiteral("/opt/zv/thumbnail/icon_webset.png"));
    EXPECT_EQ(ZMediaKinds::thumbnailFileOfType(0x100, "/opt/zv"), QStringLiteral("/opt/zv/thumbnail/"));
    EXPECT_EQ(ZUiTables::prePlanEndModeIcon(2),
              QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png"));
    EXPECT_EQ(ZUiTables::prePlanEndModeIcon(4), QString());
}
