#pragma once

#include <QString>

#include "zglobal.h"

class ZDataPack;

// What the network client offers the command layer. Called on the main thread.
class ZV_EXPORT ZSDCommandClient
{
public:
    virtual ~ZSDCommandClient() = default;

    // Sends the command to the connections of the relationship bits, never to the excluded one.
    virtual void sendToRelations(int relationshipBits, int type, const ZDataPack &pack, const QString &excluded) = 0;
    // Whether this host forwards and runs the commands it raises by itself.
    virtual bool acceptsOutsideCommands() const = 0;
};
