#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "base/core/zglobalinitializer.h"
#include "model/media/zmediatypes.h"

class QWidget;
class ZMediaGroup;
class ZMediaItemBase;
namespace ZCMD {
class ZCommandBase;
}

// One media kind: its bit, names, pictures, flags and creators. A kind fills every field, with an
// explicit "none" (an empty text or function) where it has nothing, and registers the info once
// in its area's init with ZMediaKinds::registerKind. Unset fields are listed by missingFields.
struct ZV_EXPORT ZMediaKindInfo
{
    enum Flag : quint64 {
        // The typeFlags bits, as the program edit view, its menu and its drops read them.
        Replaceable = 0x1,     // a dropped item of the kind replaces a placed file
        TakesDrops = 0x2,      // a placed file of the kind takes a dropped item
        Editable = 0x4,        // the placement's "编辑" entry
        HasProperties = 0x8,   // the placement's "属性" entry
        HasSettings = 0x10,    // the placement's "设置" entry
        HasSound = 0x20,       // the placement's sound can be switched off
        ScreenPlaceable = 0x40, // a drop of it on a screen places it there
        MovingPicture = 0x80,
        Generated = 0x100,     // drawn by the application, not read from a source
        TypeFlagBits = 0x1FF,

        Overlay = 1ull << 9,              // stays above the content kinds in a layer
        KeepsAspect = 1ull << 10,         // a new placement keeps its aspect
        NoVideoInfo = 1ull << 11,         // its size is not read from the opened engine object
        KeepsSoundOpen = 1ull << 12,      // a placement kept open keeps its sound
        FileBased = 1ull << 13,           // the item is a file on disk, watched and stored by path
        InitAtOnce = 1ull << 14,          // a new item is initialised on creation, not on the pool
        NoThumbnail = 1ull << 15,         // a new item loads no thumbnail
        Document = 1ull << 16,            // a paged office document
        ShowsFps = 1ull << 17,            // its frame shows a frame-rate display
        CarriesSound = 1ull << 18,        // a program can carry its sound
        NoSharedCoreReplace = 1ull << 19, // a shared engine object is never swapped for it
        NoNaturalEnd = 1ull << 20,        // plays until told: "play for a time" and "hold" apply
        InMediaLibrary = 1ull << 21,      // the media library's groups accept it
        ReprobedFromDisk = 1ull << 22,    // probed again when its file comes back
        NoDuration = 1ull << 23,          // the library's player shows no duration for it
        LibraryEdit = 1ull << 24,         // the library's player offers its settings dialog
        Undeletable = 1ull << 25,         // the library's player offers no delete
        BatchDrop = 1ull << 26,           // a drop of several library items on a program takes it
        OfficePages = 1ull << 27,         // a recording puts it on its placement's start page
        ProjectCover = 1ull << 28,        // its thumbnail may make the project's cover
        PlanSound = 1ull << 29,           // a pre-plan's sound is on while a placement of it has sound
        PictureModeStill = 1ull << 30,    // a picture-mode pre-plan shows a still of it
        PlainFile = 1ull << 31,           // one plain file on disk: properties, reload when dragged
        FileReplaceable = 1ull << 32,     // the library replaces it by another file
        LibrarySettings = 1ull << 33,     // the library's media settings entry
        LibraryEditEntry = 1ull << 34,    // the library's edit entry
        KeepOpenChoice = 1ull << 35,      // the library's keep-open entry
        HasFileLocation = 1ull << 36,     // the library opens the folder that holds it
        LiveSource = 1ull << 37,          // a new placement of it takes the drop's rectangle
        AspectChoice = 1ull << 38,        // the placement's keep-aspect entry
        NoSoundOutput = 1ull << 39,       // its placement has no sound card or channels to set
        ListShowsLoading = 1ull << 40,    // the library's row shows its loading and its thumbnail
        ListPlainThumb = 1ull << 41,      // that row's thumbnail is the item's own, not scaled
        ProgressWide = 1ull << 42,        // the play progress shows a wide icon
        ProgressSeekable = 1ull << 43,    // the play progress can seek in it
    };
    static constexpr int FlagCount = 44;

    using MediaInfoCreator = ZGlobalInitializer::MediaInfoCreator;
    using MediaItemCreator = ZGlobalInitializer::MediaItemCreator;
    using FileItemCreator = ZGlobalInitializer::FileItemCreator;
    // The add command of the kind's entrance: a new item with the GUID in the group.
    using AddCommand = std::function<ZCMD::ZCommandBase *(const QString &guid, ZMediaGroup *group)>;
    // The library's settings dialog of an item of the kind; true when it was shown.
    using SettingsDialog = std::function<bool(ZMediaItemBase *item, QWidget *parent)>;

    E_MediaType bit = MT_None;
    // Source texts, translated when asked for: the library's ("ZMediaManager") and the item's
    // ("ZMediaItemBase"); a null item name means the kind has none and shows "未知类型".
    std::optional<const char *> libraryName;
    std::optional<const char *> itemName;
    std::optional<QString> icon;         // resource path; empty for none
    std::optional<QString> thumbnail;    // file name under the installed "thumbnail" folder
    std::optional<QString> entranceIcon; // the entrance tile's own icon; empty: the icon
    std::optional<QColor> tileColour;    // the entrance tile's plate; invalid for none
    std::optional<int> entrancePlace;    // its entrance's place in the tools library from 1; 0: none
    std::optional<quint64> flags;
    std::optional<MediaInfoCreator> record;
    std::optional<MediaItemCreator> mediaItem;
    std::optional<FileItemCreator> fileItem;
    std::optional<AddCommand> addCommand;
    std::optional<SettingsDialog> settingsDialog;

    // The add command that makes the command class from the GUID and the group.
    template <class Command>
    static AddCommand addCommandOf()
    {
        return [](const QString &guid, ZMediaGroup *group) -> ZCMD::ZCommandBase * { return new Command(guid, group); };
    }

    // A kind of these names and flags with no pictures, tile colour or creators: a registration
    // starts from it and sets what its kind has
    static ZMediaKindInfo plain(E_MediaType bit, const char *libraryName, const char *itemName, quint64 flags);

    bool has(Flag flag) const { return flags && (*flags & flag) != 0; }
    // The names of the fields still unset; empty for a filled info.
    QStringList missingFields() const;
};

// The registry of media kinds by bit. Filled by the areas' inits on the main thread before any
// other thread starts; read from any thread afterwards.
namespace ZMediaKinds {
// False and nothing stored for bit 0, a bit taken, or an info with unset fields. Its record,
// media item and file item creators, where set, go to ZGlobalInitializer's tables too.
ZV_EXPORT bool registerKind(const ZMediaKindInfo &info);
// A creator that a higher area provides for a kind registered below it (the show's file item of
// video, the media commands' add command of the timers, a surface's settings dialog); false and
// nothing changed for an unknown kind or an empty function.
ZV_EXPORT bool setFileItemCreator(int bit, const ZMediaKindInfo::FileItemCreator &creator);
ZV_EXPORT bool setAddCommand(int bit, const ZMediaKindInfo::AddCommand &command);
ZV_EXPORT bool setSettingsDialog(int bit, const ZMediaKindInfo::SettingsDialog &dialog);
// Null for an unregistered kind.
ZV_EXPORT const ZMediaKindInfo *find(int bit);
ZV_EXPORT QList<const ZMediaKindInfo *> all();
// The bits of the registered kinds with the flag.
ZV_EXPORT int kindsWith(ZMediaKindInfo::Flag flag);
// Whether any kind of the bits has the flag.
inline bool has(int bits, ZMediaKindInfo::Flag flag)
{
    return (bits & kindsWith(flag)) != 0;
}
// The typeFlags bits of a kind; 0 for an unregistered one.
ZV_EXPORT int typeFlags(int bit);
// The translated names; empty (item: "未知类型") for an unregistered kind.
ZV_EXPORT QString libraryName(int bit);
ZV_EXPORT QString itemName(int bit);
ZV_EXPORT QString icon(int bit);
ZV_EXPORT QString thumbnail(int bit);
// The entrance tile's icon: its own where it has one, else the kind's icon.
ZV_EXPORT QString entranceIcon(int bit);
ZV_EXPORT QColor tileColour(int bit);
// The kinds with an entrance in the tools library, by place.
ZV_EXPORT QList<int> entranceKinds();
// The picture of a media type: its kind's icon, the unknown file's for type 0, else empty.
ZV_EXPORT QString typeIcon(int type);
// installFolder/thumbnail/<the type's thumbnail> (the unknown file's for type 0; nothing after the
// slash for a type without one).
ZV_EXPORT QString thumbnailFileOfType(int type, const QString &installFolder);
} // namespace ZMediaKinds
