#pragma once

#include <QMap>
#include <QString>
#include <array>

// The EDID blocks (first 128 bytes) of the X server's connected outputs by RandR output name;
// empty without a server or RandR.
QMap<QString, std::array<quint8, 128>> readOutputEdids();
