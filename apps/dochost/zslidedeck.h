#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "zpdfdocument.h"

class DocHost;

// A presentation as both presentation converters see it: LibreOffice (head-less, the desktop's
// profile) turns it into a PDF, poppler draws its slides. The slide's size is in points; the
// office process is recorded with the client while it runs. Main thread.
class ZSlideDeck
{
public:
    enum Result {
        Opened,       // the slides can be counted and drawn
        NotInstalled, // no office suite here
        NoFolder,     // no folder to convert into
        NotOpened,    // the suite made no PDF of the file (missing, not a presentation, too slow)
        Unreadable,   // the PDF it made does not read
    };

    ZSlideDeck();
    ~ZSlideDeck();
    ZSlideDeck(const ZSlideDeck &) = delete;
    ZSlideDeck &operator=(const ZSlideDeck &) = delete;

    // Converts and opens the presentation; host (may be null) gets the suite's process id.
    Result open(const QString &path, DocHost *host);
    int slideCount() const;
    // The slide's size in points (0-based); the first slide's for a slide that is not there.
    QSizeF slideSizePoints(int index) const;
    // The slide drawn over white at that size (RGB32); null when it is not there.
    QImage slidePicture(int index, const QSize &size) const;
    // The pixel size of a slide at 96 pixels per inch.
    QSize pixelSize(int index) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    ZPdfDocument m_pdf;
};
