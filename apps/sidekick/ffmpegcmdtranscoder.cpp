#include "ffmpegcmdtranscoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace MediaCodec {

namespace {

const char *const kVideoCodecs[] = {"copy", "h264", "hevc", "vp9"};
const char *const kAudioCodecs[] = {"copy", "aac", "mp3", "opus"};
const char *const kRateFactors[] = {"15", "20", "25"};
constexpr int kChunk = 1023;
constexpr int kReadWaitMs = 100;

template <size_t N>
QString tableText(const char *const (&table)[N], int index)
{
    return QString::fromLatin1(table[(index >= 0 && size_t(index) < N) ? index : 0]);
}

} // namespace

QString ProcessRunner::resolveProgram(const QString &program)
{
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    QStringList ownFolder;
    if (QCoreApplication::instance())
        ownFolder << QCoreApplication::applicationDirPath();
    QString found = QStandardPaths::findExecutable(program, ownFolder);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(program);
    return found;
}

quint32 ProcessRunner::run(const QString &program, const QStringList &arguments)
{
    m_commandLine = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    const QString path = resolveProgram(program);
    if (path.isEmpty())
        return kExitNotStarted;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments, QIODevice::ReadOnly);
    // In steps, so that a stop is heard while the child has not reached its program yet: a child
    // that never does (one forked while another thread held a lock the child then needs) would
    // otherwise hold the caller, and the join of its thread, for ever
    while (!process.waitForStarted(kReadWaitMs)) {
        if (process.state() == QProcess::NotRunning)
            return kExitNotStarted;
        if (stopCheck && stopCheck()) {
            process.kill();
            process.waitForFinished(kReadWaitMs * 50);
            return kExitTerminated;
        }
    }

    char buffer[kChunk + 1];
    bool killed = false;
    for (;;) {
        if (!killed && stopCheck && stopCheck()) {
            process.kill();
            killed = true;
        }
        if (process.bytesAvailable() == 0 && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(kReadWaitMs);
        qint64 got;
        while ((got = process.read(buffer, kChunk)) > 0) {
            buffer[got] = 0;
            if (outputHandler)
                outputHandler(buffer, int(got));
            if (!killed && stopCheck && stopCheck()) {
                process.kill();
                killed = true;
            }
        }
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
    }
    process.waitForFinished(-1);
    if (killed || process.exitStatus() == QProcess::CrashExit)
        return kExitTerminated;
    return quint32(process.exitCode());
}

void FFMpegOutputParser::reset()
{
    m_stage = 0;
    m_fields.clear();
    m_pending.clear();
}

void FFMpegOutputParser::feed(const char *data, int count)
{
    QByteArray text;
    if (!m_pending.isEmpty()) {
        text.swap(m_pending);
        text.append(data, count);
    } else {
        text = QByteArray(data, count);
    }
    int start = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        if (i > start)
            parseLine(text.mid(start, i - start));
        if (c == '\r' && i + 1 < size && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A trailing CR may still be followed by LF in the next chunk; an empty line is skipped then.
    m_pending = text.mid(start);
    if (m_pending.size() > kMaxPendingLine) {
        const QByteArray line = m_pending;
        m_pending.clear();
        parseLine(line);
    }
}

void FFMpegOutputParser::parseLine(const QByteArray &line)
{
    if (line.startsWith('[')) {
        if (logLine)
            logLine(line);
        return;
    }
    if (m_stage == 0 && line.startsWith("Input"))
        m_stage = 1;
    if (m_stage == 1 && line.startsWith("Output"))
        m_stage = 2;
    if (m_stage == 2 && line.startsWith("frame="))
        m_stage = 3;
    if (m_stage == 3) {
        parsePairs(line);
        return;
    }
    if (logLine)
        logLine(line);
}

void FFMpegOutputParser::parsePairs(const QByteArray &line)
{
    static const QRegularExpression pair(QStringLiteral("\\s*?(\\S+)\\s*=\\s*(\\S+)\\s*?([\\r|\\n]?)"));
    const QString text = QString::fromUtf8(line);
    auto it = pair.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QByteArray key = m.captured(1).toUtf8();
        const QByteArray value = m.captured(2).toUtf8();
        if (key == "Lsize") {
            key = "size";
            m_stage = 4;
        }
        m_fields.insert(key, value);
    }
}

bool FFMpegOutputParser::parseTime(const QByteArray &value, qint64 *ms)
{
    static const QRegularExpression time(QStringLiteral("(-?)(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d\\d)"));
    const QRegularExpressionMatch m = time.match(QString::fromLatin1(value));
    if (!m.hasMatch())
        return false;
    const qint64 hours = m.captured(2).toLongLong();
    const qint64 minutes = m.captured(3).toLongLong();
    const qint64 seconds = m.captured(4).toLongLong();
    const qint64 hundredths = m.captured(5).toLongLong();
    *ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + hundredths * 10;
    return true;
}

FFMpegCmdTranscoder::~FFMpegCmdTranscoder()
{
    stop();
}

QList<FFMpegCmdTranscoder::Piece> FFMpegCmdTranscoder::pieces() const
{
    QList<Piece> out;
    out << Piece{QStringLiteral("-y")} << Piece{QStringLiteral("-i")} << Piece{m_input, true};
    if (m_videoCodec == 0) {
        out << Piece{QStringLiteral("-c:v")} << Piece{tableText(kVideoCodecs, 0)};
    } else {
        if (m_width != 0 && m_height != 0)
            out << Piece{QStringLiteral("-s")} << Piece{QStringLiteral("%1*%2").arg(m_width).arg(m_height)};
        if (m_frameRate != 0.0f)
            out << Piece{QStringLiteral("-r")} << Piece{QString::number(double(m_frameRate), 'g', 6)};
        out << Piece{QStringLiteral("-c:v")} << Piece{tableText(kVideoCodecs, m_videoCodec)};
        out << Piece{QStringLiteral("-pix_fmt")} << Piece{QStringLiteral("yuv420p")};
        if (m_bitrate != 0) {
            out << Piece{QStringLiteral("-b:v")} << Piece{QString::number(m_bitrate) + QLatin1Char('K')};
        } else {
            out << Piece{QStringLiteral("-crf")} << Piece{tableText(kRateFactors, m_quality)};
            if (m_videoCodec == 3)
                out << Piece{QStringLiteral("-b:v")} << Piece{QStringLiteral("0")};
        }
    }
    if (m_noAudio)
        out << Piece{QStringLiteral("-an")};
    else
        out << Piece{QStringLiteral("-c:a")} << Piece{tableText(kAudioCodecs, m_audioCodec)};
    out << Piece{QStringLiteral("-f")} << Piece{QStringLiteral("mp4")} << Piece{m_output, true};
    return out;
}

QString FFMpegCmdTranscoder::buildArguments() const
{
    QString text;
    const QList<Piece> list = pieces();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].quoted)
            text += QLatin1Char('"') + list[i].text + QLatin1Char('"');
        else
            text += list[i].text;
        if (i + 1 < list.size())
            text += QLatin1Char(' ');
    }
    return text;
}

QStringList FFMpegCmdTranscoder::buildArgumentList() const
{
    QStringList out;
    for (const Piece &p : pieces())
        out << p.text;
    return out;
}

void FFMpegCmdTranscoder::start()
{
    if (m_worker)
        return;
    m_stopRequested = false;
    m_parser.reset();
    m_worker = std::make_unique<std::thread>([this] { run(); });
}

void FFMpegCmdTranscoder::stop()
{
    if (m_worker && m_worker->joinable()) {
        m_stopRequested = true;
        m_worker->join();
    }
}

void FFMpegCmdTranscoder::run()
{
    ProcessRunner runner;
    m_parser.logLine = [this](const QByteArray &line) {
        if (m_notify)
            m_notify->onMessage(this, line.constData(), line.size());
    };
    runner.stopCheck = [this] { return m_stopRequested.load(); };
    runner.outputHandler = [this](const char *data, int count) {
        m_parser.feed(data, count);
        const auto it = m_parser.fields().constFind("time");
        qint64 ms = 0;
        if (it != m_parser.fields().constEnd() && FFMpegOutputParser::parseTime(it.value(), &ms) && m_notify)
            m_notify->onProgress(this, ms);
    };
    m_logText = QStringLiteral("ffmepg ") + buildArguments() + QLatin1Char('\n');
    const QByteArray log = m_logText.toUtf8();
    if (m_notify)
        m_notify->onMessage(this, log.constData(), log.size());
    const quint32 code = runner.run(m_program, buildArgumentList());
    if (m_notify)
        m_notify->onFinished(this, code);
}

bool ffmpegAvailable(const QString &program)
{
    const QString path = ProcessRunner::resolveProgram(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, {QStringLiteral("-version")}, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(-1);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace MediaCodec
