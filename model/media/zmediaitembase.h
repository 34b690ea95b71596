#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <memory>

#include "engine/core/reelboxtypes.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zmedianode.h"
#include "model/media/zplayproperty.h"
#include "model/media/zrenderrectowner.h"

class IZorvaneFile;
class ZProgramFileItemBase;
class QTimer;
class ZDataPack;

// Base of every media item of the library: its description record, thumbnail and icon, the
// reaction to engine notifications of its objects, the split relation and the live thumbnail.
// Main thread, except initMedia on the manager's pool.
class ZV_EXPORT ZMediaItemBase : public ZMediaNode, public ZRenderRectOwner
{
    Q_OBJECT

public:
    // The record comes from the type's registered info creator (a plain record otherwise); it
    // takes the GUID, name and type; the GUID is registered.
    ZMediaItemBase(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    // A kind whose record arrives filled: registered under its resource id (a new GUID when empty).
    explicit ZMediaItemBase(std::shared_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    ~ZMediaItemBase() override;

    // Type names and display pictures.
    static QString typeName(int mediaType);
    // The name of the type the item shows (an entrance shows its made type's).
    virtual QString typeName() const { return typeName(mediaType()); }
    QPixmap displayThumbnail() const;

    // Source sizes of the holders' rectangles and file records follow the record.
    virtual void applySizeToHolders(bool refit);
    // The program file items holding one of the item's engine objects, each once. Main thread.
    QList<ZProgramFileItemBase *> programFileHolders() const;
    // "file" with the record's keys and, with split children, one "split" child.
    virtual void writePack(ZDataPack &pack);
    virtual void updateFromPack(const ZDataPack &pack) = 0;
    virtual int mediaType() const { return m_info->type; }
    virtual QString path() const { return m_info->path; }
    // The output window (column, row) a program places a holder of this item in: both -1 for an
    // item that is no split part of a device group.
    virtual void deviceWindowOffset(int &column, int &row) const
    {
        column = -1;
        row = -1;
    }
    // The device source pair; (-1, -1) here.
    virtual void inOutRange(int &in, int &out) const;
    virtual void setPath(const QString &path) { m_info->path = path; }
    // Cut at 128 characters; the holders' files take the name; notify: 1605 then nameChanged().
    virtual void rename(const QString &name, bool notify);
    // The pre-plans watching the item store its length ("playtime") in their files of it, or
    // with name its name.
    void updateWatchingPrePlans(bool name);
    virtual void setThumbnail(const QPixmap &thumbnail, bool notify);
    virtual const QPixmap &thumbnail() const { return m_thumbnail; }
    // Hands the item to the thumbnail getter.
    virtual void loadThumbnail();
    virtual QPixmap icon() const { return QPixmap(m_iconPath); }
    // What a kind adds to a program's new render rectangle of the item; nothing here.
    virtual void prepareProgramRect(ZRenderRectBase *rect) const { Q_UNUSED(rect) }
    // For a picture sequence: true, with the path of its first frame (empty when it has none);
    // false for every other kind.
    virtual bool pictureSequenceFirstFrame(QString *first) const
    {
        Q_UNUSED(first)
        return false;
    }

    void onWatchedNotify(IZorvaneMedia *core, int *state) override;
    void onCreatorNotify(IZorvaneMedia *core, int *state) override;
    void onCreatorInitState(ZCoreMediaCreator *creator, int state) override;
    void onCreatorSourceState(ZCoreMediaCreator *creator, int *state) override;
    void setGuid(const QString &guid) override;
    bool addRenderRect(ZRenderRectBase *rect) override;

    const st_MediaInfoStru &info() const { return *m_info; }
    st_MediaInfoStru &info() { return *m_info; }
    std::shared_ptr<st_MediaInfoStru> infoPtr() const { return m_info; }
    QString name() const { return m_info->name; }
    qint64 duration() const { return m_info->duration; }
    PointRect region() const { return m_info->region; }
    void setRegion(const PointRect &region);
    bool isHdrToSdr() const { return m_info->bHdrToSdr; }
    int interlacedMode() const { return m_info->interLacedMode; }
    QString mimeText() const { return m_mimeText; }
    QString iconPath() const { return m_iconPath; }
    QColor color() const { return m_color; }
    qint64 generatedDuration() const { return m_generatedDuration; }

    // List visibility and the enabled flag (device inputs).
    bool isItemVisible() const { return m_itemVisible; }
    void setVisible(bool visible);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The item this one was cut from; watched while set.
    void setSplitParent(ZMediaItemBase *parent);
    ZMediaItemBase *splitParent() const { return m_splitParent; }
    bool hasSplitParent() const { return m_splitParent != nullptr; }
    bool isSplitChild() const { return m_splitChild; }
    void setSplitChild(bool on) { m_splitChild = on; }

    // Live thumbnail of the first playback object; nothing while the item has none.
    void setRealThumbnailSize(int width, int height);
    void enableRealThumbnail(bool on, int intervalMs);

    // Where the item's preview last stood (ms); 0 until a preview reports one. Main thread.
    qint64 lastPreviewPosition() const { return m_lastPreviewPosition; }
    void setLastPreviewPosition(qint64 ms) { m_lastPreviewPosition = ms; }

    // Copied into each new placement.
    ZPlayProperty defaultPlayProperty() const { return m_playProperty; }
    void setDefaultPlayProperty(const ZPlayProperty &property) { m_playProperty = property; }
    VIDEO_PROPERTY defaultVideoProperty() const { return m_videoProperty; }
    void setDefaultVideoProperty(const VIDEO_PROPERTY &property) { m_videoProperty = property; }

signals:
    void thumbnailChangedSignal();
    void durationChangedSignal();
    void pitureOptChangeSignal(bool on);
    void visibleChanged(bool visible);
    void splitParentChanged();
    void enableChanged(bool enabled);
    void nameChanged();

protected:
    void setMimeText(const QString &text) { m_mimeText = text; }
    void setIconPath(const QString &path) { m_iconPath = path; }
    void setColor(const QColor &color) { m_color = color; }
    void setGeneratedDuration(qint64 ms) { m_generatedDuration = ms; }
    void setRefitOnNextSize(bool on) { m_refitOnNextSize = on; }

private:
    void refreshRealThumbnail();
    void readOpenedSize(IZorvaneMedia *core);

    std::shared_ptr<st_MediaInfoStru> m_info;
    ZMediaItemBase *m_splitParent = nullptr;
    QPixmap m_thumbnail;
    bool m_refitOnNextSize = true;
    qint64 m_generatedDuration = 0;
    VIDEO_PROPERTY m_videoProperty{};
    ZPlayProperty m_playProperty;
    QString m_mimeText;
    QString m_iconPath;
    QColor m_color;
    bool m_itemVisible = true;
    bool m_enabled = true;
    QTimer *m_liveTimer = nullptr;
    int m_liveWidth = 0;
    int m_liveHeight = 0;
    QByteArray m_liveBuffer;
    bool m_splitChild = false;
    qint64 m_lastPreviewPosition = 0;
};
