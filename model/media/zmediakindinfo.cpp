#include "model/media/zmediakindinfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMap>
#include <algorithm>
#include <array>

#include "base/core/zuitables.h"

namespace zmediakindinfo {

struct Registry
{
    QMap<int, ZMediaKindInfo> kinds;
    // The bits of the kinds with each flag, kept as kinds register so readers only read.
    std::array<int, ZMediaKindInfo::FlagCount> withFlag{};
};

Registry &registry()
{
    static Registry table;
    return table;
}

void addToFlagMasks(const ZMediaKindInfo &info)
{
    auto &masks = registry().withFlag;
    for (int i = 0; i < ZMediaKindInfo::FlagCount; ++i) {
        if (*info.flags & (1ull << i))
            masks[size_t(i)] |= info.bit;
    }
}

ZMediaKindInfo *findToChange(int bit)
{
    auto &kinds = registry().kinds;
    const auto it = kinds.find(bit);
    return it == kinds.end() ? nullptr : &it.value();
}

int flagIndex(ZMediaKindInfo::Flag flag)
{
    for (int i = 0; i < ZMediaKindInfo::FlagCount; ++i) {
        if (quint64(flag) == (1ull << i))
            return i;
    }
    return -1;
}

} // namespace zmediakindinfo

ZMediaKindInfo ZMediaKindInfo::plain(E_MediaType bit, const char *libraryName, const char *itemName, quint64 flags)
{
    ZMediaKindInfo kind;
    kind.bit = bit;
    kind.libraryName = libraryName;
    kind.itemName = itemName;
    kind.icon = QString();
    kind.thumbnail = QString();
    kind.entranceIcon = QString();
    kind.tileColour = QColor();
    kind.entrancePlace = 0;
    kind.flags = flags;
    kind.record = nullptr;
    kind.mediaItem = nullptr;
    kind.fileItem = nullptr;
    kind.addCommand = nullptr;
    kind.settingsDialog = nullptr;
    return kind;
}

QStringList ZMediaKindInfo::missingFields() const
{
    QStringList missing;
    const auto check = [&missing](bool filled, const char *name) {
        if (!filled)
            missing << QLatin1String(name);
    };
    check(bit != MT_None, "bit");
    check(libraryName.has_value(), "libraryName");
    check(itemName.has_value(), "itemName");
    check(icon.has_value(), "icon");
    check(thumbnail.has_value(), "thumbnail");
    check(entranceIcon.has_value(), "entranceIcon");
    check(tileColour.has_value(), "tileColour");
    check(entrancePlace.has_value(), "entrancePlace");
    check(flags.has_value(), "flags");
    check(record.has_value(), "record");
    check(mediaItem.has_value(), "mediaItem");
    check(fileItem.has_value(), "fileItem");
    check(addCommand.has_value(), "addCommand");
    check(settingsDialog.has_value(), "settingsDialog");
    return missing;
}

namespace ZMediaKinds {

bool registerKind(const ZMediaKindInfo &info)
{
    using namespace zmediakindinfo;
    const QStringList missing = info.missingFields();
    if (!missing.isEmpty() || registry().kinds.contains(info.bit)) {
        // A kind that does not register shows no name, icon or flags anywhere: say so
        qWarning().noquote() << QStringLiteral("media kind 0x%1 not registered: %2")
                                    .arg(info.bit, 0, 16)
                                    .arg(missing.isEmpty() ? QStringLiteral("its bit is taken")
                                                           : QStringLiteral("unset ") + missing.join(QStringLiteral(", ")));
        return false;
    }
    registry().kinds.insert(info.bit, info);
    addToFlagMasks(info);
    if (*info.record)
        ZGlobalInitializer::registerMediaInfoCreator(info.bit, *info.record);
    if (*info.mediaItem)
        ZGlobalInitializer::registerMediaItemCreator(info.bit, *info.mediaItem);
    if (*info.fileItem)
        ZGlobalInitializer::registerFileItemCreator(info.bit, *info.fileItem);
    return true;
}

bool setFileItemCreator(int bit, const ZMediaKindInfo::FileItemCreator &creator)
{
    ZMediaKindInfo *info = zmediakindinfo::findToChange(bit);
    if (!info || !creator)
        return false;
    info->fileItem = creator;
    ZGlobalInitializer::registerFileItemCreator(bit, creator);
    return true;
}

bool setAddCommand(int bit, const ZMediaKindInfo::AddCommand &command)
{
    ZMediaKindInfo *info = zmediakindinfo::findToChange(bit);
    if (!info || !command)
        return false;
    info->addCommand = command;
    return true;
}

bool setSettingsDialog(int bit, const ZMediaKindInfo::SettingsDialog &dialog)
{
    ZMediaKindInfo *info = zmediakindinfo::findToChange(bit);
    if (!info || !dialog)
        return false;
    info->settingsDialog = dialog;
    return true;
}

const ZMediaKindInfo *find(int bit)
{
    const auto &kinds = zmediakindinfo::registry().kinds;
    const auto it = kinds.constFind(bit);
    return it == kinds.cend() ? nullptr : &it.value();
}

QList<const ZMediaKindInfo *> all()
{
    QList<const ZMediaKindInfo *> list;
    for (const ZMediaKindInfo &info : zmediakindinfo::registry().kinds)
        list << &info;
    return list;
}

int kindsWith(ZMediaKindInfo::Flag flag)
{
    const int index = zmediakindinfo::flagIndex(flag);
    return index < 0 ? 0 : zmediakindinfo::registry().withFlag[size_t(index)];
}

int typeFlags(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    return info ? int(*info->flags & ZMediaKindInfo::TypeFlagBits) : 0;
}

QString libraryName(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    return info ? QCoreApplication::translate("ZMediaManager", *info->libraryName) : QString();
}

QString itemName(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    if (!info || !*info->itemName)
        return QCoreApplication::translate("ZMediaItemBase", "未知类型");
    return QCoreApplication::translate("ZMediaItemBase", *info->itemName);
}

QString icon(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    return info ? *info->icon : QString();
}

QString thumbnail(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    return info ? *info->thumbnail : QString();
}

QString entranceIcon(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    if (!info)
        return QString();
    return info->entranceIcon->isEmpty() ? *info->icon : *info->entranceIcon;
}

QColor tileColour(int bit)
{
    const ZMediaKindInfo *info = find(bit);
    return info ? *info->tileColour : QColor();
}

QList<int> entranceKinds()
{
    QList<const ZMediaKindInfo *> kinds;
    for (const ZMediaKindInfo &info : zmediakindinfo::registry().kinds) {
        if (*info.entrancePlace > 0)
            kinds << &info;
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const ZMediaKindInfo *a, const ZMediaKindInfo *b) {
        return *a->entrancePlace < *b->entrancePlace;
    });
    QList<int> bits;
    for (const ZMediaKindInfo *info : kinds)
        bits << info->bit;
    return bits;
}

QString typeIcon(int type)
{
    return type == MT_None ? g_UnknownMediaIcon : icon(type);
}

QString thumbnailFileOfType(int type, const QString &installFolder)
{
    return installFolder + QStringLiteral("/thumbnail/") + (type == MT_None ? g_UnknownMediaThumbnail : thumbnail(type));
}

} // namespace ZMediaKinds
