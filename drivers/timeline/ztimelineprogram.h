#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/show/zprogramitem.h"

class ZProgramLayerItem;
class ZTimeLine;
class ZTimeLineCanvas;
class ZTimeLineControl;
class ZTimeLineFile;
class ZTimeLineLayer;

// The mirror of one program on a canvas: its layers (1256, 1257, 1287), play state (1265),
// current file or control (1289, 1502), duration (1301) and name (1503); owns its panel and
// layer mirrors and announces what the panel shows. Its requests run commands or queue user
// operations. Main thread.
class ZV_EXPORT ZTimeLineProgram : public QObject
{
    Q_OBJECT

public:
    ZTimeLineProgram(ZTimeLineCanvas *canvas, ZProgramItem *program, QObject *parent = nullptr);
    ~ZTimeLineProgram() override;

    ZTimeLineCanvas *canvas() const { return m_canvas; }
    ZProgramItem *program() const { return m_program; }
    // The panel the canvas's list made for the mirror; the mirror deletes it when it goes.
    QWidget *panelWidget() const { return m_panel; }
    void setPanelWidget(QWidget *panel) { m_panel = panel; }
    const QMap<ZProgramLayerItem *, ZTimeLineLayer *> &layers() const { return m_layers; }
    ZTimeLineLayer *layerOf(ZProgramLayerItem *layer) const { return m_layers.value(layer); }

    // Requests of the panel.
    void addLayer(int index);
    // Refuses the last layer, asks before a non-empty one; true when the command ran.
    bool removeLayer(ZTimeLineLayer *layer);
    // Layers one paste may add, all its items together.
    static constexpr int MaxPastedLayers = 100;
    // Appends layers until the index exists, then copies the pack there. The layers added come
    // out of the budget (a paste of several items shares one); without one, at most 100.
    void pasteItem(int layerIndex, const ZDataPack &pack, int *layerBudget = nullptr);
    bool removeProgram();
    bool removeOtherPrograms();
    void swapProgram(ZTimeLineProgram *other);
    void playProgram(bool play);
    void stopProgram();
    // Stores the program into the first pre-plan of its origin's clone chain at that pre-plan's
    // current program index; without a visible origin a "保存节目" tip says it cannot.
    void saveProgram();
    // Message 1703: the program library offers to store the program as a new program.
    void saveProgramAs();
    // Selection requests of the panel; the program manager announces the change back.
    // Clears the selected file and control.
    void clearSelectedItems();
    // Selects the mirror's file (none for null).
    void selectFile(ZTimeLineFile *file);
    // Selects the mirror's control (none for null).
    void selectControl(ZTimeLineControl *control);
    void setCurrentLayer(ZTimeLineLayer *layer);

    int duration() const;
    QString name() const;
    qint64 insertOffset() const;
    bool hasLayerName(const QString &name) const;
    void intputDuration();
    bool isMain() const;
    bool isProgramPlaying() const;
    ZTimeLine *timeLine() const;

public slots:
    void addLayerDone(ZProgramLayerItem *layer);
    void removeLayerDone(ZProgramLayerItem *layer);
    void selectLayerDone(ZProgramLayerItem *layer);

signals:
    // A new layer mirror; the panel makes its row at the layer index with the height.
    void layerAdded(ZTimeLineLayer *layer, int layerIndex, int height);
    // The layer's row leaves the panel; the mirror goes later.
    void layerRemoved(ZTimeLineLayer *layer);
    void layerSelected(ZTimeLineLayer *layer);
    void playingChanged(bool playing);
    // The current file or control; both null: none.
    void currentItemChanged(ZTimeLineFile *file, ZTimeLineControl *control);
    void durationChanged();
    void nameChanged();

protected:
    void customEvent(QEvent *event) override;

private:
    ZTimeLineCanvas *m_canvas;
    QPointer<ZProgramItem> m_program;
    QMap<ZProgramLayerItem *, ZTimeLineLayer *> m_layers;
    QPointer<QWidget> m_panel;
};
