#pragma once

#include <QObject>
#include <QString>

#include "base/core/zglobal.h"
#include "base/core/zseeker.h"

// Query over a QObject tree:
//   ObjectSeeker(line).allAncestors(false).inherits("ZFreeLayoutItem").findOne()
class ZV_EXPORT ObjectSeeker : public Seeker<QObject *, ObjectSeeker>
{
public:
    explicit ObjectSeeker(QObject *start);

    // The object itself when includeSelf, then its parent, grandparent, ... up to the root.
    ObjectSeeker &allAncestors(bool includeSelf = false);
    ObjectSeeker &parent();
    ObjectSeeker &children();
    // The object itself when includeSelf, then every descendant depth first.
    ObjectSeeker &descendants(bool includeSelf = false);
    ObjectSeeker &inherits(const char *className, bool expected = true);
    ObjectSeeker &whereName(const QString &name, bool expected = true);

    static QObject *emptyResult() { return nullptr; }
    static QObject *startElement() { return nullptr; }
};
