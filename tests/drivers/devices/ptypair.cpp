#include "ptypair.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "zvtestenv.h"

PtyPair::PtyPair()
{
    char name[256] = {};
    int slave = -1;
    if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0) {
        m_master = -1;
        return;
    }
    // The slave stays open here too, so the master never sees a hang-up between opens
    m_slaveKeeper = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeeper >= 0)
        ::close(m_slaveKeeper);
}

QByteArray PtyPair::readAvailable()
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, int(n));
    }
    return bytes;
}

QByteArray PtyPair::readBytes(int count, int timeoutMs)
{
    QByteArray bytes;
    zvtest::waitUntil(
        [&] {
            bytes += readAvailable();
            return bytes.size() >= count;
        },
        timeoutMs);
    return bytes;
}

QByteArray PtyPair::readBytesBesides(int count, const QList<QByteArray> &frames, int timeoutMs)
{
    QByteArray bytes;
    const auto endsInFrameStart = [&] {
        for (const QByteArray &frame : frames)
            for (int n = std::min<int>(frame.size() - 1, bytes.size()); n > 0; --n)
                if (bytes.endsWith(frame.left(n)))
                    return true;
        return false;
    };
    zvtest::waitUntil(
        [&] {
            bytes += readAvailable();
            for (const QByteArray &frame : frames)
                bytes.replace(frame, QByteArray());
            return bytes.size() >= count && !endsInFrameStart();
        },
        timeoutMs);
    return bytes;
}

int PtyPair::outputSpeed() const
{
    termios attributes{};
    if (::tcgetattr(m_slaveKeeper, &attributes) != 0)
        return -1;
    switch (cfgetospeed(&attributes)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

bool PtyPair::write(const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
