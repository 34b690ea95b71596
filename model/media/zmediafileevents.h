#pragma once

#include <QString>

class ZImageMediaItem;
class ZMediaItemMap;
class ZMediaManager;
class ZProgramFileItemBase;
class ZMediaItemBase;

// The media manager's answers to files that come, change and go: items are probed again or
// marked missing, optimised pictures follow their source and copy. Main thread.
class ZMediaFileEvents
{
public:
    ZMediaFileEvents(ZMediaManager &owner, const ZMediaItemMap &items);
    ZMediaFileEvents(const ZMediaFileEvents &) = delete;
    ZMediaFileEvents &operator=(const ZMediaFileEvents &) = delete;

    // A watched path changed; the owner then announces mediaFileChanged.
    void onFileChanged(const QString &path, bool exists);
    // Watches an optimised picture's copy, or lets it go (source state 6 when the source is gone too).
    void onPictureOptChanged(const void *picture);

private:
    // A change report for an optimised picture's source or copy; false when the path is neither.
    bool onOptimisedPictureChanged(ZImageMediaItem *picture, const QString &path);

    ZMediaManager &m_owner;
    const ZMediaItemMap &m_items;
};

// The key pictures: a program file's picture saved into the key-picture group, and the clean-up
// of such a picture once nothing uses it. Main thread.
class ZKeyPictures
{
public:
    explicit ZKeyPictures(ZMediaManager &owner);
    ZKeyPictures(const ZKeyPictures &) = delete;
    ZKeyPictures &operator=(const ZKeyPictures &) = delete;

    ZMediaItemBase *save(ZProgramFileItemBase *file);
    void setIdleAction(ZMediaItemBase *item, const QString &path);
    static bool isOwn(const QString &path);

private:
    ZMediaManager &m_owner;
};
