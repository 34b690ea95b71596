#pragma once

#include <QMap>
#include <ostream>
#include <QStringList>
#include <QVariant>

#include "commandfixture.h"
#include "showfixture.h"

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace commandtest {

// Stages, programs and the recording engine of the show tests, with the recording network client,
// role 2, synchronisation on, and a millisecond clock for local waits that moves on by itself.
class ShowCommandTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A program with a core, open on the stage; with files, one video file each.
    ZProgramItem *openProgram(const QString &name, ZStageItem *stage, int files = 0);
    // The engine calls made to programs, without load and progress queries.
    QStringList programCalls() const;
    // The calls with "P1.", "P2." ... naming the cores of the programs in order.
    static QStringList named(QStringList calls, const QList<ZProgramItem *> &programs);
    // The engine object name of the program's core.
    static QString coreName(ZProgramItem *program);
    // Runs posted calls until nothing is left queued.
    void drainPosted();

    RecordingClient client;
    qint64 now = 0;
};

} // namespace commandtest
