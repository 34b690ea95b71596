#pragma once

#include <QString>

// The settings of the make-video page; each field is stored under its own name.
struct st_VideoRecordStru
{
    QString name;
    QString path;
    QString size;
    bool customSize = false;
    bool visible = false;
    bool editable = false;
    bool customRate = false;
    QString position;
    int quality = 0;
    int recordType = 0;
    int recordRegion = 0;
    int videoBitrate = 0;
    int fps = 0;
    int audioBitrate = 0;
    int audioSampleRate = 0;
};
