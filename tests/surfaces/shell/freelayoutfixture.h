#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "zvscriptedclient.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace freelayouttest {

// The network client's command side: records the type of each command the manager sends.
class RecordingClient : public ZvScriptedClient
{
public:
    void sendToRelated(int, int type, const ZDataPack &, const QString &) override { types.append(type); }
    bool acceptsOutsideCommands() const override { return true; }
    QList<int> types;
};

// Runs action on the next modal frame dialog once it is up, from the loop the dialog runs.
void onModal(std::function<void(ZFrameDialog *)> action);
// Texts of the labels of a dialog, joined by "|".
QString labelTexts(QWidget *dialog);

// A free layout in a top-level window of its own, with panels added by the tests.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A new layout with the options, shown in the window and sized.
    void makeLayout(int options, const QSize &size = QSize(1000, 800));
    // A managed panel with defaults, placed in pixels when relative relayout is off.
    ZFreeLayoutItem *addPanel(const QString &title, const QRectF &realTime, const QRectF &preEdit = QRectF(),
                              bool visible = true);

    std::unique_ptr<QWidget> window;
    ZFreeLayoutWidget *layout = nullptr;
    RecordingClient client;
};

// The hand-built panel record: two bools, four doubles.
void writeRecord(QDataStream &stream, bool visible, bool locked, const QRectF &rect);

} // namespace freelayouttest
