#pragma once

// The start of a suite that hears the program's MIDI time code: the test program's shared JACK
// server (up before the fixture's own start) and one receiver port "MTC receiver:in" on it for all
// of the suite's tests, which the program's MIDI output lists once its external control runs.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "jackserver.h"
#include "mtccycletimes.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "drivers/external/midi/zmiditransport.h"
#include "zvtestenv.h"

namespace mtctest {

template <typename Base>
class MtcReceiverTest : public Base
{
protected:
    static void TearDownTestSuite()
    {
        receiver.reset();
    }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(zvtest::JackServer::startShared(&error)) << qPrintable(error);
        Base::SetUp();
        // One receiver for all: the program keeps a port it found until its next look a second later
        if (!receiver)
            receiver = std::make_unique<zvtest::MidiRecorder>("MTC receiver", "in");
        beforeExternalControl();
        startExternalControl();
        ZMidiTransport *transport = ZMidiTransport::instance();
        ASSERT_TRUE(zvtest::waitUntil([transport] { return transport->outputPorts().contains(receiverPort()); }, 5000))
            << qPrintable(transport->outputPorts().join(QStringLiteral(", ")));
        receiver->clear();
    }
    // What the suite sets before the program's external control starts.
    virtual void beforeExternalControl() {}

    // The receiver's full port name, as the program's MIDI output lists it.
    static QString receiverPort() { return QStringLiteral("MTC receiver:in"); }
    // Waits until the receiver has heard n whole cycles of quarter frames.
    static bool waitForCycles(int n)
    {
        return zvtest::waitUntil([n] { return cycleTimes(receiver->messages()).size() >= n; }, 5000);
    }

    static inline std::unique_ptr<zvtest::MidiRecorder> receiver;
};

} // namespace mtctest
