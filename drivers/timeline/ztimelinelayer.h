#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
#include "model/show/zprogramlayeritem.h"

class QMimeData;
class ZControlItem;
class ZProgramFileItemBase;
class ZTimeLineControl;
class ZTimeLineFile;
class ZTimeLineProgram;

// The mirror of one layer: its file items (1259, 1261, 1263), control items (1268 to 1271),
// settings (1258) and place (1288); owns its file and control mirrors and its row, and announces
// what the row shows (the cells belong to the row). Its requests run commands. Main thread.
class ZV_EXPORT ZTimeLineLayer : public QObject
{
    Q_OBJECT

public:
    ZTimeLineLayer(ZTimeLineProgram *program, ZProgramLayerItem *layer, QObject *parent = nullptr);
    ~ZTimeLineLayer() override;

    ZProgramLayerItem *layer() const { return m_layer; }
    ZTimeLineProgram *program() const { return m_program; }
    // The row the panel made for the mirror; the mirror deletes it when it goes.
    QWidget *rowWidget() const { return m_row; }
    void setRowWidget(QWidget *row) { m_row = row; }
    const QMap<ZProgramFileItemBase *, ZTimeLineFile *> &files() const { return m_files; }
    const QMap<ZControlItem *, ZTimeLineControl *> &controls() const { return m_controls; }
    ZTimeLineFile *fileOf(ZProgramFileItemBase *file) const { return m_files.value(file); }
    ZTimeLineControl *controlOf(ZControlItem *control) const { return m_controls.value(control); }

    // Drag-enter test: a media kind other than a pre-plan.
    static bool acceptsDrag(const QMimeData *data);
    // Drag-move test: an effect only over a file cell's body.
    static bool acceptsDrop(const QMimeData *data, bool overFileCell);
    // An effect onto the target, a replacement of the target's media, or a new file at the time;
    // false when refused.
    bool dropMedia(const QMimeData *data, ZTimeLineFile *target, int time);
    bool insertControl(int type, int time);
    bool removeControl(ZTimeLineControl *control);
    bool removeFile(ZTimeLineFile *file);
    void moveLayer(int index);
    void rename(const QString &name);
    void setHeight(int height);

    QString name() const;
    int height() const;
    bool isLocked() const;
    bool isMute() const;
    bool isVisible() const;

public slots:
    void addFileDone(ZProgramFileItemBase *file);
    void removeFileDone(ZProgramFileItemBase *file);
    void changeFileLayerDone(ZProgramFileItemBase *file, ZProgramLayerItem *oldLayer);
    void addControlDone(ZControlItem *control);
    void removeControlDone(ZControlItem *control);
    void changeControlDone(ZControlItem *control);
    void changeControlLayerDone(ZControlItem *control, ZProgramLayerItem *oldLayer);

signals:
    // A new file mirror (current: the selected file); the row makes its cell and key-frame view.
    void fileAdded(ZTimeLineFile *file, bool current);
    // The file's cell and view leave the row and panel; the mirror goes right after.
    void fileRemoved(ZTimeLineFile *file);
    // The file mirror came over from another layer: its cell follows to this row.
    void fileMovedIn(ZTimeLineFile *file);
    void controlAdded(ZTimeLineControl *control);
    void controlRemoved(ZTimeLineControl *control);
    void controlChanged(ZTimeLineControl *control);
    void controlMovedIn(ZTimeLineControl *control);
    // Name, buttons or height of the layer changed.
    void settingsChanged();
    // The layer's new index among the program's layers.
    void placeChanged(int layerIndex);
    // The panel's pointer is painted anew.
    void pointerRepaintRequested();
    // Something was placed at the time: the time scale follows it when set to.
    void placedAt(int time);

protected:
    void customEvent(QEvent *event) override;

private:
    void repaintPointer();

    QPointer<ZProgramLayerItem> m_layer;
    ZTimeLineProgram *m_program;
    QMap<ZProgramFileItemBase *, ZTimeLineFile *> m_files;
    QMap<ZControlItem *, ZTimeLineControl *> m_controls;
    QPointer<QWidget> m_row;
};
