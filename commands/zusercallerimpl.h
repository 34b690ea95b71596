#pragma once

#include <QStringList>
#include <functional>

#include "zglobal.h"

// Synchronisation requests of the user-operation layer, answered on this host.
class ZV_EXPORT ZUserCallerImpl
{
public:
    enum Request
    {
        ProgramsLoaded = 10001, // every listed program that exists is loaded
        ProgramsSeeked = 10002, // every listed program is gone or has finished its seek
        FilesNotPlaying = 10003, // no file item of the listed programs is playing
        FilesLoaded = 10004, // every listed file item is gone or its engine object is loaded
        SwitchAllowed = 10006, // the switch detector allows a switch
        PreplansLoaded = 10008, // every listed pre-plan's programs exist and are loaded
        PreeditLoaded = 10010, // every program on the pre-edit stage is loaded
    };

    // This host's own answer to the request.
    static bool answer(int request, const QStringList &guids);
    // Waits, processing events, until this host's answer is true; true when the time ran out.
    static bool syncRequestOnMain(int request, const QStringList &guids, int timeoutMs);
    // The same for a request that names no object.
    static bool syncRequestOnMainEmpty(int request, int timeoutMs);
    // Asks the related hosts of the bits and waits for their answers; true when the request
    // failed. This host talks to no other host yet, so no host is asked: false.
    static bool syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs);

    // The millisecond clock of the waits; tests replace it. A null function restores the default.
    using Clock = std::function<qint64()>;
    static void setClock(const Clock &clock);
    static qint64 now();
};
