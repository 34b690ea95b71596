#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide media manager.
class ZV_EXPORT ZMediaManager : public QObject, public Instance<ZMediaManager>
{
    Q_OBJECT
    friend class Instance<ZMediaManager>;

public:
    enum TypeFlag {
        // The kind carries sound that the frame's audio icon reflects.
        TypeHasSound = 0x20,
    };
    // The fixed capability bits of a media type.
    static int typeFlags(int mediaType);

private:
    ZMediaManager();
};
