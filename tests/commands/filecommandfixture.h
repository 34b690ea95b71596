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
// synchronisation on); a scripted agreement service answers the sync points.
class FileCommandTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs posted calls until no posted command is left.
    void drainPosted();
    // A registered PDF document of the page count, owned by the test.
    ZOfficeMedia *makeDocument(const QString &name, int pages);
    // The group's answer for a step, from this host's own value.
    using Agreement = std::function<QVariant(const QVariant &own)>;
    // Loads a service that agrees every step on this host's own value, unless a step is scripted
    // (agreeAt); records "name:step:time-out" of each agreement asked and the own value offered.
    void agreeOnOwnValues();
    // The group agrees the step on the scripted answer (loads the service when missing).
    void agreeAt(int step, const Agreement &answer);
    void agreeAt(int step, const QVariant &agreed);
    // The calls the engine file of the item received after it opened, by operation ("Play",
    // "Seek" ...).
    QStringList engineCalls(ZProgramFileItemBase *file, const QString &operation) const;

    commandtest::RecordingClient client;
    QStringList agreements;
    QMap<int, QVariant> offered; // own value per step
    QMap<int, Agreement> scripted;
    QStringList steps;
    ZProgramItem *program = nullptr;
};

} // namespace filecommandtest
