#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A pseudo-terminal pair whose slave end stands for a serial port; the master end reads what a
// program wrote to the port and the speed the port was set to.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    // "/dev/pts/N"
    QString slavePath() const { return m_slavePath; }
    // Reads what is there on the master without waiting.
    QByteArray readAvailable();
    // Reads on the master until count bytes came or the time ran out (the event loop runs).
    QByteArray readBytes(int count, int timeoutMs);
    // The same with every whole one of the frames taken out (a device manager's type probes of an
    // untyped port); bytes that may be the start of such a frame still to come do not count yet.
    QByteArray readBytesBesides(int count, const QList<QByteArray> &frames, int timeoutMs);
    // Writes the bytes on the master, as the outside device would send them; true when all went.
    bool write(const QByteArray &bytes);
    // The output speed of the terminal in bits per second; -1 when it cannot be read.
    int outputSpeed() const;

private:
    int m_master = -1;
    int m_slaveKeeper = -1;
    QString m_slavePath;
};
