#include "mediainforeader.h"

#include <MediaInfo/MediaInfo.h>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace MediaLibPrivate {
struct Handle
{
    MediaInfoLib::MediaInfo info;
};
} // namespace MediaLibPrivate

namespace MediaCodec {

namespace {

// Leading blanks skipped, conversion stops at the first foreign character; false without digits.
template <typename T>
bool toInteger(const QString &text, T *out)
{
    const QByteArray bytes = text.toLatin1();
    const char *begin = bytes.constData();
    char *end = nullptr;
    errno = 0;
    if (std::numeric_limits<T>::is_signed) {
        const long long v = std::strtoll(begin, &end, 10);
        if (end == begin || errno == ERANGE || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            return false;
        *out = T(v);
    } else {
        while (*begin == ' ' || *begin == '\t')
            ++begin;
        if (*begin == '-')
            return false;
        const unsigned long long v = std::strtoull(begin, &end, 10);
        if (end == begin || errno == ERANGE || v > std::numeric_limits<T>::max())
            return false;
        *out = T(v);
    }
    return true;
}

} // namespace

std::shared_ptr<MediaInfoWrap> MediaInfoWrap::open(const QString &path)
{
    std::shared_ptr<MediaInfoWrap> wrap(new MediaInfoWrap);
    wrap->m_handle = std::make_unique<MediaLibPrivate::Handle>();
    if (wrap->m_handle->info.Open(path.toStdWString()) != 1)
        return nullptr;
    return wrap;
}

MediaInfoWrap::~MediaInfoWrap()
{
    if (m_handle)
        m_handle->info.Close();
}

bool MediaInfoWrap::get(StreamKind kind, int number, const QString &name, QString *out) const
{
    if (!m_handle)
        return false;
    const auto stream = MediaInfoLib::stream_t(kind);
    if (kind != General && m_handle->info.Count_Get(stream, size_t(-1)) == 0)
        return false;
    const std::wstring value = m_handle->info.Get(stream, size_t(number), name.toStdWString(),
                                                  MediaInfoLib::Info_Text, MediaInfoLib::Info_Name);
    *out = QString::fromStdWString(value);
    return true;
}

bool MediaInfoWrap::get(StreamKind kind, int number, const QString &name, qint32 *out) const
{
    QString text;
    return get(kind, number, name, &text) && !text.isEmpty() && toInteger(text, out);
}

bool MediaInfoWrap::get(StreamKind kind, int number, const QString &name, qint64 *out) const
{
    QString text;
    return get(kind, number, name, &text) && !text.isEmpty() && toInteger(text, out);
}

bool MediaInfoWrap::get(StreamKind kind, int number, const QString &name, quint64 *out) const
{
    QString text;
    return get(kind, number, name, &text) && !text.isEmpty() && toInteger(text, out);
}

bool MediaInfoWrap::get(StreamKind kind, int number, const QString &name, float *out) const
{
    QString text;
    if (!get(kind, number, name, &text) || text.isEmpty())
        return false;
    const QByteArray bytes = text.toLatin1();
    char *end = nullptr;
    errno = 0;
    const float v = std::strtof(bytes.constData(), &end);
    if (end == bytes.constData() || errno == ERANGE)
        return false;
    *out = v;
    return true;
}

} // namespace MediaCodec

using MediaCodec::MediaInfoWrap;

bool MediaInfoReader::open(const QString &path)
{
    m_wrap.reset();
    m_wrap = MediaInfoWrap::open(path);
    return bool(m_wrap);
}

bool MediaInfoReader::duration(qint64 *ms) const
{
    const auto wrap = m_wrap;
    return wrap && wrap->get(MediaInfoWrap::General, 0, QStringLiteral("Duration"), ms);
}

bool MediaInfoReader::fileSize(quint64 *bytes) const
{
    const auto wrap = m_wrap;
    return wrap && wrap->get(MediaInfoWrap::General, 0, QStringLiteral("FileSize"), bytes);
}

bool MediaInfoReader::bitRate(qint64 *bps) const
{
    const auto wrap = m_wrap;
    return wrap && wrap->get(MediaInfoWrap::Video, 0, QStringLiteral("BitRate"), bps);
}

bool MediaInfoReader::frameRate(float *fps) const
{
    const auto wrap = m_wrap;
    return wrap && wrap->get(MediaInfoWrap::Video, 0, QStringLiteral("FrameRate"), fps);
}

bool MediaInfoReader::size(qint32 *width, qint32 *height) const
{
    const auto wrap = m_wrap;
    if (!wrap)
        return false;
    const bool w = wrap->get(MediaInfoWrap::Video, 0, QStringLiteral("Width"), width);
    const bool h = wrap->get(MediaInfoWrap::Video, 0, QStringLiteral("Height"), height);
    return w && h;
}

bool MediaInfoReader::format(QString *codec) const
{
    const auto wrap = m_wrap;
    QString text;
    if (!wrap || !wrap->get(MediaInfoWrap::Video, 0, QStringLiteral("Format"), &text))
        return false;
    if (text == QLatin1String("HEVC"))
        text = QStringLiteral("h265");
    else if (text == QLatin1String("AVC"))
        text = QStringLiteral("h264");
    *codec = text;
    return true;
}

VideoInfo MediaInfoReader::read(MediaInfoReader &reader, const QString &path)
{
    VideoInfo info;
    if (!reader.open(path))
        return info;
    reader.duration(&info.duration);
    reader.bitRate(&info.bitRate);
    reader.format(&info.codec);
    reader.frameRate(&info.frameRate);
    reader.fileSize(&info.fileSize);
    reader.size(&info.width, &info.height);
    return info;
}
