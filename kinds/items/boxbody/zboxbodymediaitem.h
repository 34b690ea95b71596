#pragma once

#include <atomic>

#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class QPainter;
class ZMediaGroup;

// An LED cabinet picture (0x20000000): the wall's resolution divided into rows and columns of
// cabinets, drawn from its settings only when they change. Main thread, except the drawing on
// the engine's memory-image thread, which works on a copy of the settings.
class ZV_EXPORT ZBoxBodyMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    // Kind style; the record keeps its defaults; the redraw mark is set.
    ZBoxBodyMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZBoxBodyMediaItem *create(const QString &guid, ZMediaGroup *group);

    // A copy of the settings. Any thread.
    st_BoxBodyMediaStru settings() const;
    // Marks the picture changed, takes the settings (each side held to 16384 pixels) and their
    // width and height as its size; the holders follow.
    void applySettings(const st_BoxBodyMediaStru &settings);
    // Whether the next frame request draws.
    bool isChanged() const { return m_changed.load(); }
    void setChanged(bool changed) { m_changed = changed; }

    // The number written in a cabinet (row and column from 0): mode 0 a row letter from "A"
    // (again after "Z") and the column from 1, otherwise "row-column" from 1.
    static QString cabinetNumber(int row, int column, int serialMode);
    // The picture of a record: fill, cabinet numbers, grid lines, frame, diagonals, ring, the
    // resolution and the cabinet count, each as switched on. Also the settings panel's preview.
    // Any thread.
    static QImage paintBoxBody(const st_BoxBodyMediaStru &record);
    // The same picture drawn on the painter in the record's own coordinates (0, 0, width, height):
    // a scaled painter draws it smaller without the full-size picture.
    static void paintBoxBody(QPainter &painter, const st_BoxBodyMediaStru &record);
    // The picture of the item's settings. Any thread.
    QImage drawPicture() const override;
    // True once per set redraw mark (cleared here). Engine thread.
    bool needsDrawing() override;

    // The item of a saved pack, its settings applied; owned by the caller. Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_BoxBodyMediaStru m_settings;
    std::atomic<bool> m_changed{true};
};
