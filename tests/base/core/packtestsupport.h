#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <functional>

// Shared by the data-pack tests: the bytes a Qt 5.12 stream writes, and the warnings logged.
namespace packtest {

inline QByteArray streamBytes(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    write(stream);
    return bytes;
}

// Collects the warnings logged while it lives (and keeps them off the console).
class WarningLog
{
public:
    WarningLog() { s_lines = &m_lines; m_previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;
    int count() const { return m_lines.size(); }
    bool contains(const QString &text) const
    {
        for (const QString &line : m_lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (s_lines && type == QtWarningMsg)
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace packtest
