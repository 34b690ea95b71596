#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <algorithm>

#include "base/core/zanydataevent.h"
#include "base/core/zmsgengine.h"

namespace mainwindowtest {

// Records the messages of the ids it subscribes to, with integer payloads where there are any.
class MessageProbe : public QObject
{
public:
    explicit MessageProbe(std::initializer_list<int> ids)
    {
        for (int id : ids)
            ZMsgEngine::instance()->subscribe(this, id);
    }
    ~MessageProbe() override { ZMsgEngine::instance()->removeReceiver(this); }

    int count(int id) const { return int(std::count_if(seen.begin(), seen.end(), [id](const auto &m) { return m.first == id; })); }
    QList<std::pair<int, int>> seen;

protected:
    void customEvent(QEvent *event) override
    {
        int value = -1;
        if (auto *data = dynamic_cast<ZAnyDataEvent *>(event)) {
            if (data->holds<int>())
                value = data->value<int>();
        }
        seen.append({int(event->type()), value});
    }
};

} // namespace mainwindowtest
