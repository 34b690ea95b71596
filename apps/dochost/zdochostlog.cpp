#include "zdochostlog.h"

#include "apps/pagehost/zfilelogger.h"

void dochostlog::entry(const std::function<void(QDebug &)> &fill)
{
    ZFileLogger *logger = ZFileLogger::current();
    if (!logger)
        return;
    QString line;
    {
        QDebug stream(&line);
        fill(stream);
    }
    logger->write(line.trimmed());
}

void dochostlog::message(const char *message)
{
    entry([message](QDebug &stream) { stream << message; });
}

void dochostlog::message(const char *message, const QString &text)
{
    entry([message, &text](QDebug &stream) { stream << message << text; });
}

void dochostlog::text(const QString &text)
{
    entry([&text](QDebug &stream) { stream << text; });
}
