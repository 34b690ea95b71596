#pragma once

#include "zofficeconverterbase.h"

// Mode 2: every slide of a presentation as "1.JPG", "2.JPG", ... in slide order in the cache
// folder (emptied of its files first), at 96 pixels per inch, then "done.txt" holding
// "<width>X<height>" (no line end; the factory gives 0 and 0). The whole job of its DocHost.
class ZPptImageConverter : public ZOfficeConverterBase
{
    Q_OBJECT

public:
    ZPptImageConverter(const QString &filePath, const QString &outputPath, int width, int height,
                       QObject *parent = nullptr);

    // True once every picture and "done.txt" were written and success reported; otherwise the
    // failure report's result. A presentation without slides leaves the folder as it was; an
    // export that leaves no picture writes no "done.txt".
    bool convert() override;

private:
    const int m_width;
    const int m_height;
};
