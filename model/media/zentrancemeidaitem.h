#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <functional>

#include "model/media/zmediaitembase.h"
#include "model/media/zordermap.h"

class ZMediaManager;

// A pass key: only code that can name the befriended class is meant to build one. Carries no data.
template <class T>
struct FriendAccess
{
    explicit FriendAccess() = default;
};

// The description of a tool entrance.
struct ZV_EXPORT st_EntryMeidaInfo
{
    QString name;
    // The single E_MediaType bit of the item the entrance makes.
    int type = 0;
    QString iconPath;
    // Kept, not read here.
    QString text;
    QColor color;
    // Kept, not read here.
    qint64 value = 0;
};

// An entry of the tools library from which a real media item of another kind is made. Makes no
// playback object. Main thread.
class ZV_EXPORT ZEntranceMeidaItem : public ZCorelessNode<ZMediaItemBase>
{
    Q_OBJECT

public:
    using Maker = std::function<ZMediaItemBase *(const QString &, ZMediaGroup *)>;

    // The makers by made type; the last entrance created for a type decides.
    static QMap<int, Maker> _Instancer;

    // A new entrance appended to the group without notification (a null group: none); its maker
    // replaces the stored one of the made type. Not registered with the manager's item map.
    static ZMediaItemBase *create(FriendAccess<ZMediaManager> key, const st_EntryMeidaInfo &info, ZMediaGroup *group,
                                  const QString &guid, const Maker &maker);
    // The creators the tools group runs, in insertion order.
    static ZOrderMap<int, std::function<void(ZMediaGroup *)>> &entranceCreators();
    // The made type of an entrance, the item's own type otherwise; 0 for null.
    static int displayType(const ZMediaItemBase *item);

    // A real item of the made type with the GUID in the group; null when no maker is stored or
    // the maker made nothing. Throws std::bad_function_call for an empty stored maker.
    ZMediaItemBase *instance(ZMediaGroup *group, const QString &guid) const;
    const st_EntryMeidaInfo &ei() const { return m_ei; }
    st_EntryMeidaInfo &ei() { return m_ei; }

    // The made type's name.
    QString typeName() const override;
    // Entrances carry nothing in a pack.
    void updateFromPack(const ZDataPack &pack) override;

private:
    ZEntranceMeidaItem(const QString &guid, const st_EntryMeidaInfo &info);

    st_EntryMeidaInfo m_ei;
};
