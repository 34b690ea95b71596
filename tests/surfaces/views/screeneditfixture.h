#pragma once

// The screen editor on the real engine (software OpenGL, frames running freely) and the real
// monitor manager with a container of its own; the monitor commands run for real and are traced
// in the order they are made.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "../../base/toolkit/toolkittestutil.h"
#include "testcontainer.h"
#include "base/core/zcommandfactory.h"
#include "stagecommandmakers.h"

class ZMonitorEditWidget;
class ZRenderEditWidget;
struct st_MonitorEditItem;
class ZMonitorManager;
class ZVideoPlayerLoader;
class IReelboxTestHooks;

namespace screenedittest {

// One monitor command as it was made: type, GUID at position 0, list at position 0.
struct TracedCommand
{
    int type;
    QString guid;
    QStringList list;
    // The command its constructor made (its flag word tells whether it travels to other hosts).
    ZCMD::ZCommandPtr made;
};

// Notes each monitor command of some types as the monitor set and the editors make it, then runs
// it. Restores the command makers when it goes.
class CommandTrace
{
public:
    explicit CommandTrace(std::initializer_list<int> types);
    QList<int> types() const;
    QList<TracedCommand> commands;

private:
    QList<int> m_types;
    stagetest::MadeCommands m_made;
};

using toolkittest::onModal;
// Ends the next modal dialog with its Ok button, noting its title.
void acceptNextModal(QString *title = nullptr);

class ScreenEdit : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Loads the engine on the null renderer or on software OpenGL; frames run freely.
    static void startEngine(bool nullRenderer);
    // The picture the edit canvas's engine window shows (ARGB32); null when it cannot be read.
    static QImage shownPicture(ZRenderEditWidget *canvas);
    void SetUp() override;
    void TearDown() override;

    // A new editor, shown once so that it loads the manager's items.
    ZMonitorEditWidget *openEditor();
    void closeEditor();
    // Adds an output (AddMonitor) and a screen (AddScreen) to the manager with the given places.
    ZMonitorItem *addOutput(const QString &name, double x, double y, double w, double h, int port = -1);
    ZMonitorItem *addScreen(const QString &name, double x, double y, double w, double h);

    ZMonitorManager *manager = nullptr;
    stagetest::TestContainer container;
    std::unique_ptr<ZMonitorEditWidget> editor;

private:
    static inline ZVideoPlayerLoader *s_loader = nullptr;
    static inline IReelboxTestHooks *s_hooks = nullptr;
};

PointRect box(double x, double y, double w, double h);
// The editor's live item of that name (not removed), or null.
st_MonitorEditItem *itemNamed(const ZMonitorEditWidget &editor, const QString &name);
QRectF boxOf(const PointRect &rect);
// Whether the pixel is within 8 per channel of the colour; the count of such pixels.
bool isNear(QRgb pixel, QRgb colour);
int countNear(const QImage &image, QRgb colour);

} // namespace screenedittest
