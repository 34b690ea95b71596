#pragma once

// Output windows on the shared X server with the real engine drawing into them.

#include <QImage>
#include <memory>
#include <vector>

#include "model/stage/imonitorcontainer.h"
#include "rectsengine.h"
#include "model/stage/st_monitorinfostru.h"

class ZAnalogMonitor;
class ZCanvasItem;
class ZMonitorItem;
class ZStageItem;

namespace outputtest {

// Lists monitors and screens made from records, as the launcher's container does.
class Container : public IMonitorContainer
{
public:
    ZMonitorItem *createMonitor(const st_MonitorInfoStru &info) override;
    bool removeMonitor(ZMonitorItem *monitor) override;
    ZMonitorItem *createScreen(const st_MonitorInfoStru &info) override;
    bool removeScreen(ZMonitorItem *screen) override;
    QList<ZMonitorItem *> monitors() const override;
    QList<ZMonitorItem *> screens() const override;
    int screenLayer(ZMonitorItem *screen) const override { return screens().indexOf(screen); }
    void setScreenLayers(const QStringList &guids) override { layers = guids; }
    QVector<st_DisplayOutputStru> displayOutputRecords() const override { return outputs; }
    void setChangeCallback(const std::function<void()> &) override {}
    void refreshItems() override {}

    QVector<st_DisplayOutputStru> outputs;
    QStringList layers;

private:
    std::vector<std::unique_ptr<ZMonitorItem>> m_monitors;
    std::vector<std::unique_ptr<ZMonitorItem>> m_screens;
};

// A record placed at (x, y, w, h) in the editor's plane and on the canvas.
st_MonitorInfoStru record(const QString &name, double x, double y, double w, double h);

// An X window of its own whose depth-24 visual no EGL config of the server names; id 0 when the
// server has no such visual.
class ForeignVisualWindow
{
public:
    ForeignVisualWindow(int width, int height);
    ~ForeignVisualWindow();
    ForeignVisualWindow(const ForeignVisualWindow &) = delete;
    ForeignVisualWindow &operator=(const ForeignVisualWindow &) = delete;

    unsigned long id() const { return m_window; }
    // The window's pixels as the server holds them.
    QImage shown() const;

private:
    void *m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_colormap = 0;
};

class OutputFixture : public rectstest::RectsEngine
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs main-thread code that waits for the render thread while frames are stepped.
    static void whileStepping(const std::function<void()> &call);
    // A canvas of the real stage with the red picture at (x, y, 64 x 64).
    ZCanvasItem *redCanvas(const QString &name, double x, double y);
    // The window as the X server shows it, once it shows the colour at the point (bounded wait).
    QImage shownOnScreen(ZAnalogMonitor *window, const QPoint &probe, QRgb expected);

    Container container;
    ZStageItem *stage = nullptr;
};

} // namespace outputtest
