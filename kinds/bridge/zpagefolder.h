#pragma once

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QString>

#include "base/core/zglobal.h"

// A folder of numbered page pictures ("1.png", "2.png", ... or of another suffix) and the
// pictures a paged item hands to the engine from it: the page, the cross-fade from the page
// before, colours inverted on request. The count is the folder's files of the suffix in any case,
// read again at every call, so it grows while a conversion still writes pages. Frame thread,
// except setFolder.
class ZV_EXPORT ZPageFolder
{
public:
    explicit ZPageFolder(const QString &suffix = QStringLiteral("png")) : m_suffix(suffix) {}

    // The folder, created with its missing parents; main thread. Another folder starts the
    // pictures afresh.
    bool setFolder(const QString &path);
    // Any thread.
    QString path() const;
    QDir dir() const { return QDir(path()); }
    int count() const;
    // Page n (from 0) is the file named n + 1 followed by "." and the suffix.
    QString pagePath(int page) const;
    // The picture to answer: page's picture, or while fade >= 0 the page before drawn with
    // 1 - fade and the page with fade, both over transparent black; inverted when asked. *size
    // gets the page picture's size. A page file that is missing, or whose header gives a size past
    // 7680 x 4320, gives a null picture.
    const QImage &frame(int page, double fade, bool inverted, QSize *size);
    // Reads page 1 now (the item's first page check); a null picture while it is not complete.
    QImage firstPage() const;

private:
    void loadPage(int page, const QString &folder);

    const QString m_suffix;
    mutable QMutex m_pathLock;
    QString m_path;
    // The frame thread's own.
    int m_loaded = -1;
    QString m_loadedFrom;
    QImage m_page;
    QImage m_previous;
    QImage m_canvas;
};
