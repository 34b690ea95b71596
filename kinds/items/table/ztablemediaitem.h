#pragma once

#include <QByteArray>
#include <QImage>
#include <atomic>

#include "model/media/zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// A table drawn as a picture (0x80000) from its table bytes, which the project keeps in its state
// map. Main thread, except the serving on the engine's thread.
class ZV_EXPORT ZTableMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZTableMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // The item under the GUID with the empty table's picture, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZTableMediaItem *create(const QString &guid, ZMediaGroup *group);

    QByteArray tableData() const;
    QImage picture() const;
    // Draws the table bytes, keeps bytes and picture, takes the picture's size; the holders follow.
    void applyTableData(const QByteArray &data);
    // The drawn table. Any thread.
    QImage drawPicture() const override { return picture(); }
    // True once per changed table (cleared here): an unchanged table sends no frame. Engine thread.
    bool needsDrawing() override { return m_changed.exchange(false); }

    // The item of a saved pack under its GUID, named after the pack's name when it has one
    // (announced); its bytes arrive with the project's state map. Owned by the caller.
    // Registered for 0x80000.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // A pack whose name differs from the item's renames it (announced); nothing else is read.
    void updateFromPack(const ZDataPack &pack) override;

protected:
    QByteArray serializedState() const override { return tableData(); }
    void restoreSerializedState(const QByteArray &state) override { applyTableData(state); }

private:
    QByteArray m_tableData;
    QImage m_picture;
    std::atomic<bool> m_changed{true};
};
