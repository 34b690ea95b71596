#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include "zdatapack.h"
#include "zglobal.h"
#include "zprogramitem.h"

class ZProgramLayerItem;
class ZTimeCellItem;
class ZTimeLine;
class ZTimeLineCanvas;
class ZTimeLineLayer;
class ZTimeProgramWidget;

// The mirror of one program on a canvas: its layers (1256, 1257, 1287), play state (1265),
// current file or control (1289, 1502), duration (1301) and name (1503); owns its panel and
// layer mirrors. Its requests run commands or queue user operations. Main thread.
class ZV_EXPORT ZTimeLineProgram : public QObject
{
    Q_OBJECT

public:
    ZTimeLineProgram(ZTimeLineCanvas *canvas, ZProgramItem *program, QObject *parent = nullptr);
    ~ZTimeLineProgram() override;

    ZTimeLineCanvas *canvas() const { return m_canvas; }
    ZProgramItem *program() const { return m_program; }
    ZTimeProgramWidget *panel() const { return m_panel; }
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
    // Null clears the selected file and control; a file cell selects its file, other cells their
    // control. The program manager announces the change back.
    void selectCell(ZTimeCellItem *cell);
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

protected:
    void customEvent(QEvent *event) override;

private:
    ZTimeLineCanvas *m_canvas;
    QPointer<ZProgramItem> m_program;
    QMap<ZProgramLayerItem *, ZTimeLineLayer *> m_layers;
    ZTimeProgramWidget *m_panel = nullptr;
};
