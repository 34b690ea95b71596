#pragma once

#include <QList>
#include <QObject>

#include "base/core/zglobal.h"

class ZProgramFileItemBase;
class ZProgramItem;

// Gives file items that share their engine object with other holders objects of their own, so
// that seeking or playing them leaves the other holders alone. The runs are announced on
// ZShowFlowEvents and carried out by the core replacement flow above the show: each run is a sync
// point of its own on every host; the commands it runs stay local. Main thread; no instances.
class ZV_EXPORT ZProgFileCoreReplacer : public QObject
{
    Q_OBJECT

public:
    // Every candidate file item of the program.
    static void batchPackReplace(ZProgramItem *program);
    // The file items of the program that hold the engine object of one of the given file items.
    static void packReplace(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program);
    static void packReplaceOne(ZProgramFileItemBase *file, ZProgramItem *program);
    // Not a single-object media, not a lottery or picture sequence, and its engine object is held
    // by someone other than its clones in its program.
    static bool isCandidate(ZProgramFileItemBase *file);

private:
    ZProgFileCoreReplacer() = default;
};
