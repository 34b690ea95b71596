#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "commandfixture.h"
#include "showfixture.h"

class ZOfficeMedia;

namespace filecommandtest {

// The show model on the recording engine with the recording network client loaded (role 2,
// synchronisation on); tests that meet the group load a second host in its place.
class FileCommandTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs posted calls until no posted command is left.
    void drainPosted();
    // A registered PDF document of the page count, owned by the test.
    ZOfficeMedia *makeDocument(const QString &name, int pages);
    // The calls the engine file of the item received after it opened, by operation ("Play",
    // "Seek" ...).
    QStringList engineCalls(ZProgramFileItemBase *file, const QString &operation) const;

    commandtest::RecordingClient client;
    ZProgramItem *program = nullptr;
};

} // namespace filecommandtest
