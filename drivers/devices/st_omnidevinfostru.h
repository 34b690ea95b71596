#pragma once

#include <QString>

// One Omni device that reports over a serial control device.
struct st_OmniDevInfoStru
{
    // 255 for the outside device, any other number for an inside one
    int devNo = 0;
    // The serial port's text ("COM3"); empty when the control device was not found
    QString comName;
    bool isOn = false;
    int width = 0;
    int height = 0;
    // GUID of the control device, the key of the record
    QString devId;
    // "Omni_<w>*<h>" outside, "PSOmni_<devNo>" inside
    QString name;
};
