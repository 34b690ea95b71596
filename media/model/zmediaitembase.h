#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "reelboxtypes.h"
#include "st_mediainfostru.h"
#include "zcoremediacreator.h"
#include "zplayproperty.h"
#include "zsafeobject.h"

class IZorvaneFile;

// A media item of the library: its description, the defaults each placement takes, and the engine
// media objects it makes for its holders (program file items among them).
class ZV_EXPORT ZMediaItemBase : public QObject, public ZSafeObject, public ZCoreMediaCreator
{
    Q_OBJECT

public:
    // Takes the record; registers under its "resourceid" (a new GUID when it has none).
    explicit ZMediaItemBase(std::unique_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    // A media item with a new record.
    explicit ZMediaItemBase(QObject *parent);
    ~ZMediaItemBase() override;

    const st_MediaInfoStru &info() const { return *m_info; }
    st_MediaInfoStru &info() { return *m_info; }
    int mediaType() const { return m_info->type; }
    PointRect region() const { return m_info->region; }
    bool isHdrToSdr() const { return m_info->bHdrToSdr; }
    qint64 duration() const { return m_info->duration; }
    QString name() const { return m_info->name; }
    // The Zeta device's source pair; (-1, -1) for media that are no device input.
    virtual void inOutRange(int &in, int &out) const;

    // Copied into each new placement.
    ZPlayProperty defaultPlayProperty() const { return m_playProperty; }
    void setDefaultPlayProperty(const ZPlayProperty &property) { m_playProperty = property; }
    VIDEO_PROPERTY defaultVideoProperty() const { return m_videoProperty; }
    void setDefaultVideoProperty(const VIDEO_PROPERTY &property) { m_videoProperty = property; }

    // Opens one of this item's engine file objects again on the media's path (after a Close);
    // the engine's result, -1 for an object the item did not make.
    int openCore(IZorvaneMedia *core) override;

signals:
    void initStateChangedSignal(int state);

protected:
    // Play states of this item's engine objects (message 1616) reach their holders.
    void customEvent(QEvent *event) override;
    // A new engine file object opened on the media's path; null without an engine.
    IZorvaneMedia *makeCore(int previewMode) override;
    void destroyCore(IZorvaneMedia *core) override;
    void initStateChanged(int state) override;

private:
    std::unique_ptr<st_MediaInfoStru> m_info;
    ZPlayProperty m_playProperty;
    VIDEO_PROPERTY m_videoProperty{};
    QList<QPair<IZorvaneMedia *, IZorvaneFile *>> m_files;
};
