// A player program that follows a script: copied as "PageHost" or "DocHost" into a test's folder,
// it reads "<its name>.script" beside itself (or "<its name>-<ZV_PLAYER_SCRIPT>.script" when that
// variable is set), connects back to the library, sends keys and frames
// as told and records what it receives in "<its name>-<pid>.rec". Frames are written here with
// plain Qt calls, not with the library's code, so the two ends check each other.
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QRect>
#include <QSharedMemory>
#include <QtEndian>
#include <QSize>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <functional>

namespace {
QFile g_record;
QLocalSocket *g_socket = nullptr;
QByteArray g_buffer;
QList<QPair<int, QByteArray>> g_frames; // received, not yet waited for
int g_beats = 0;
bool g_quit = false;
bool g_gone = false;
QString g_itemKey;
QSharedMemory *g_segment = nullptr;

// A page segment of the item's key with one whole frame of the colour in buffer 0, written
// field by field as the layout lies: taken, whole, direct, size, rectangle, ARGB32 pixels.
bool writeSegment(int width, int height, QRgb colour)
{
    const qint64 buffer = 28 + qint64(7680) * 4320 * 4;
    g_segment = new QSharedMemory(g_itemKey);
    if (!g_segment->create(int(2 * buffer)) && !g_segment->attach())
        return false;
    auto *bytes = static_cast<uchar *>(g_segment->data());
    g_segment->lock();
    bytes[buffer] = 1;
    g_segment->unlock();
    bytes[1] = 1;
    bytes[2] = 0;
    const qint32 fields[] = {width, height, 0, 0, width, height};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<qint32>(fields[i], bytes + 4 + 4 * i);
    for (qint64 i = 0; i < qint64(width) * height; ++i)
        qToLittleEndian<quint32>(colour, bytes + 28 + 4 * i);
    g_segment->lock();
    bytes[0] = 0;
    g_segment->unlock();
    return true;
}

void record(const QString &line)
{
    g_record.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + line.toUtf8() + '\n');
    g_record.flush();
}

QString socketPath(const QString &name)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name);
}

QByteArray block(int type, const std::function<void(QDataStream &)> &payload = {})
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(type);
    if (payload)
        payload(stream);
    return bytes;
}

QByteArray frame(const QByteArray &bytes)
{
    return bytes.toBase64() + "<<";
}

void readArrivals()
{
    g_buffer += g_socket->readAll();
    int end;
    while ((end = g_buffer.indexOf("<<")) >= 0) {
        const QByteArray part = g_buffer.left(end);
        g_buffer.remove(0, end + 2);
        if (part.isEmpty()) {
            ++g_beats;
            record(QStringLiteral("beat"));
            continue;
        }
        const QByteArray bytes = QByteArray::fromBase64(part);
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_5_12);
        qint32 type = -1;
        stream >> type;
        record(QStringLiteral("recv %1 %2").arg(type).arg(QString::fromLatin1(part)));
        g_frames.append({type, bytes});
        if (type == 5)
            g_quit = true;
    }
}

// Runs the loop until the condition holds or the time is up.
bool runUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (g_socket && g_socket->state() == QLocalSocket::ConnectedState)
            g_socket->waitForReadyRead(5);
        else
            QThread::msleep(5);
    }
    return true;
}

void send(const QByteArray &bytes)
{
    if (!g_socket)
        return;
    record(QStringLiteral("sent %1").arg(bytes.size()));
    g_socket->write(bytes);
    g_socket->flush();
}

QByteArray settingsRecord(const QString &url)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << QRect(10, 20, 300, 200) << true << QStringList{url, QStringLiteral("about:blank")} << url
           << QStringLiteral("default") << false << QSize(1280, 720);
    return bytes;
}

// The frame a script word names, with the rest of the line as its text.
QByteArray messageFrame(const QString &word, const QString &text)
{
    if (word == QLatin1String("result0"))
        return frame(block(0, [&](QDataStream &s) { s << text; }));
    if (word == QLatin1String("result1"))
        return frame(block(1, [&](QDataStream &s) { s << text; }));
    if (word == QLatin1String("quit"))
        return frame(block(2, [](QDataStream &s) { s << ""; }));
    if (word == QLatin1String("page"))
        return frame(block(3, [&](QDataStream &s) { s << text; }));
    if (word == QLatin1String("play"))
        return frame(block(7, [&](QDataStream &s) { s << text; }));
    if (word == QLatin1String("type"))
        return frame(block(text.toInt()));
    if (word == QLatin1String("load")) {
        QImage picture(4, 2, QImage::Format_ARGB32);
        picture.fill(QColor(255, 0, 0));
        return frame(block(4, [&](QDataStream &s) { s << text << picture << QStringLiteral("file:///page.html"); }));
    }
    if (word == QLatin1String("setting"))
        return frame(block(6, [&](QDataStream &s) { s.writeRawData(settingsRecord(text).constData(), settingsRecord(text).size()); }));
    if (word == QLatin1String("raw"))
        return text.toLatin1();
    return QByteArray();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    g_record.setFileName(QDir(folder).filePath(QStringLiteral("%1-%2.rec").arg(name).arg(QCoreApplication::applicationPid())));
    if (!g_record.open(QIODevice::WriteOnly | QIODevice::Append))
        return 3;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        record(QStringLiteral("arg %1 %2").arg(i).arg(args.at(i)));
    for (const char *variable : {"DISPLAY", "ZV_DESKTOP", "QT_QPA_PLATFORM"})
        record(QStringLiteral("env %1=%2").arg(QLatin1String(variable), QString::fromLocal8Bit(qgetenv(variable))));
    // The library's arguments: PageHost (server, key), DocHost ("Zorvane", server, key).
    const bool document = args.size() > 1 && args.at(1) == QLatin1String("Zorvane");
    const QString server = args.value(document ? 2 : 1);
    const QByteArray key = args.value(document ? 3 : 2).toLatin1();

    // Tests that run players of several scripts at once name each one's script in the environment.
    QString scriptName = name + QStringLiteral(".script");
    const QString variant = QString::fromLocal8Bit(qgetenv("ZV_PLAYER_SCRIPT"));
    if (!variant.isEmpty() && QFile::exists(QDir(folder).filePath(QStringLiteral("%1-%2.script").arg(name, variant))))
        scriptName = QStringLiteral("%1-%2.script").arg(name, variant);
    record(QStringLiteral("script %1").arg(scriptName));
    QFile script(QDir(folder).filePath(scriptName));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return 4;
    const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("connect")) {
            g_socket = new QLocalSocket;
            QObject::connect(g_socket, &QLocalSocket::readyRead, readArrivals);
            QObject::connect(g_socket, &QLocalSocket::disconnected, [] { g_gone = true; });
            g_socket->connectToServer(socketPath(server), QIODevice::ReadWrite);
            if (!g_socket->waitForConnected(2000)) {
                record(QStringLiteral("end unconnected"));
                return 0;
            }
            record(QStringLiteral("connected"));
        } else if (word == QLatin1String("key")) {
            send(key);
        } else if (word == QLatin1String("key-wrong")) {
            send(QUuid::createUuid().toString().toLatin1());
        } else if (word == QLatin1String("key-split")) {
            send(key.left(10));
            runUntil([] { return false; }, rest.toInt());
            send(key.mid(10));
        } else if (word == QLatin1String("key-with")) {
            // The key and a frame in one write.
            send(key + messageFrame(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1)));
        } else if (word == QLatin1String("send")) {
            send(messageFrame(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1)));
        } else if (word == QLatin1String("send-split")) {
            // One frame in three writes, a pause between them.
            const QByteArray bytes = messageFrame(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
            const int third = qMax(1, bytes.size() / 3);
            for (int part = 0; part < 3; ++part) {
                send(part < 2 ? bytes.mid(part * third, third) : bytes.mid(2 * third));
                runUntil([] { return false; }, 50);
            }
        } else if (word == QLatin1String("send-two")) {
            // Two page frames in one write.
            const QStringList pages = rest.split(QLatin1Char(' '));
            send(messageFrame(QStringLiteral("page"), pages.value(0)) + messageFrame(QStringLiteral("page"), pages.value(1)));
        } else if (word == QLatin1String("segment")) {
            // The segment is named by the item key of the settings record the library sent.
            auto recordFrame = [] {
                for (const auto &f : qAsConst(g_frames))
                    if (f.first == 16)
                        return f.second;
                return QByteArray();
            };
            runUntil([&] { return !recordFrame().isEmpty(); }, 10000);
            {
                QDataStream stream(recordFrame());
                stream.setVersion(QDataStream::Qt_5_12);
                qint32 type = 0;
                QRect rect;
                bool full = false;
                QStringList urls;
                QString url;
                stream >> type >> rect >> full >> urls >> url >> g_itemKey;
            }
            const QStringList values = rest.split(QLatin1Char(' '));
            record(writeSegment(values.value(0).toInt(), values.value(1).toInt(), values.value(2).toUInt(nullptr, 16))
                       ? QStringLiteral("segment made")
                       : QStringLiteral("segment failed"));
        } else if (word == QLatin1String("flood")) {
            // Bytes without a terminator, in 4 KiB writes.
            qint64 left = rest.toLongLong();
            while (left > 0 && g_socket && g_socket->state() == QLocalSocket::ConnectedState) {
                const QByteArray piece(int(qMin<qint64>(left, 4096)), 'A');
                g_socket->write(piece);
                g_socket->waitForBytesWritten(100);
                left -= piece.size();
            }
            record(QStringLiteral("flooded %1").arg(left));
        } else if (word == QLatin1String("sleep")) {
            runUntil([] { return false; }, rest.toInt());
        } else if (word == QLatin1String("wait")) {
            const int type = rest.section(QLatin1Char(' '), 0, 0).toInt();
            const int ms = rest.section(QLatin1Char(' '), 1, 1).toInt();
            auto seen = [type] {
                for (const auto &f : qAsConst(g_frames))
                    if (f.first == type)
                        return true;
                return false;
            };
            // A lost link brings nothing more: the wait ends with it
            if (!runUntil([&] { return seen() || g_gone; }, ms))
                record(QStringLiteral("timeout %1").arg(type));
            else if (!seen())
                record(QStringLiteral("gone %1").arg(type));
        } else if (word == QLatin1String("beats")) {
            const int count = rest.section(QLatin1Char(' '), 0, 0).toInt();
            if (!runUntil([count] { return g_beats >= count || g_gone; }, rest.section(QLatin1Char(' '), 1, 1).toInt()))
                record(QStringLiteral("timeout beats"));
            else if (g_beats < count)
                record(QStringLiteral("gone beats"));
        } else if (word == QLatin1String("wait-end")) {
            const bool ended = runUntil([] { return g_quit || g_gone; }, rest.toInt());
            record(ended ? (g_quit ? QStringLiteral("end quit") : QStringLiteral("end disconnected")) : QStringLiteral("end timeout"));
            // What comes with or after the end is recorded too.
            runUntil([] { return g_gone; }, 300);
            return 0;
        } else if (word == QLatin1String("exit")) {
            record(QStringLiteral("end exit"));
            return rest.toInt();
        }
    }
    record(QStringLiteral("end script"));
    return 0;
}
