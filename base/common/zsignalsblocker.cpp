#include "base/common/zsignalsblocker.h"

ZSignalsBlocker::ZSignalsBlocker(std::initializer_list<QObject *> objects)
    : ZSignalsBlocker(QList<QObject *>(objects))
{
}

ZSignalsBlocker::ZSignalsBlocker(const QList<QObject *> &objects)
{
    for (QObject *object : objects) {
        if (!object)
            continue;
        object->blockSignals(true);
        m_objects << object;
    }
}

ZSignalsBlocker::~ZSignalsBlocker()
{
    for (const QPointer<QObject> &object : qAsConst(m_objects)) {
        if (object)
            object->blockSignals(false);
    }
}
