#pragma once

#include <QStringList>

#include "commandfixture.h"
#include "mediafixture.h"

class ZOfficeMedia;

namespace mediacmdtest {

// The real library and engine, a recording network client (role 2, synchronisation on) and an
// open project; replays what the client recorded into a fresh library.
class MediaCommandTest : public mediatest::LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs posted calls until no posted command is left.
    void drainPosted();
    // A document item added by command from a file of the name (its content is not read here),
    // with the page count; null when none was made.
    ZOfficeMedia *addDocument(const QString &name, int pages);
    // Empties the library and makes the default groups again.
    void resetLibrary();
    // Saves the library and reads it back into an empty one as a project does: its section, then
    // the items' state map gathered with 1629 and handed back with 1630.
    void reopenLibrary();
    // Every recorded command rebuilt from its pack on a backup host and run, each before the next
    // arrives; the record is emptied first.
    void replayRecorded();
    // The group of the GUID; null when none.
    static ZMediaGroup *findGroupOf(const QString &guid);
    // One line per node below the parent, depth first: indentation, GUID and name.
    static QStringList tree(ZMediaNode *parent);

    commandtest::RecordingClient client;
};

} // namespace mediacmdtest
