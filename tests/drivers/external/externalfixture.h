#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "base/core/zcommandbase.h"
#include "base/core/zexternalcontroltypes.h"

namespace externaltest {

// Settings of a plain real-mode show with a project open, every DMX and MIDI binding back to its
// default (unbound), the DMX channels recorded at 0 and no command queued.
class ExternalControlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The commands the user operations queued, in order.
    static QList<ZCMD::ZCommandPtr> pending();
    static QList<int> pendingTypes();
    // The volumes of the queued volume commands, in order.
    static QList<int> volumes();
    // How many queued stage play controls have the mode; the states of the queued black-outs.
    static int stageModes(int mode);
    static QList<bool> blackSwitches();
    // Binds a DMX channel (0-511) or a MIDI key to the action, keeping the action's defaults.
    static void bindDmx(int id, int chno);
    static void feedDmx(const QList<QPair<int, int>> &channels);
};

// The full names of the input ports the MIDI input lists, and the input's id of one (its index,
// null for none).
QStringList midiInputPorts();
ECD_ID midiInputId(const QString &name);

} // namespace externaltest
