#pragma once

#include <QStringList>

#include "commandfixture.h"
#include "showfixture.h"

namespace filecommandtest {

// The show model on the recording engine with the recording network client loaded (role 2,
// synchronisation on); a scripted agreement service answers the sync points.
class FileCommandTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs posted calls until no posted command is left.
    void drainPosted();
    // Answers every sync point with the value; records "name:step" of each agreement asked.
    void agreeWith(qint64 value);
    // The calls the engine file of the item received, by operation ("Play", "Seek" ...).
    QStringList engineCalls(ZProgramFileItemBase *file, const QString &operation) const;

    commandtest::RecordingClient client;
    QStringList agreements;
    QStringList steps;
    ZProgramItem *program = nullptr;
};

} // namespace filecommandtest
