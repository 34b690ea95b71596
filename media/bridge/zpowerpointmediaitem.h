#pragma once

#include <QSize>

#include "zofficemedia.h"

// A PowerPoint slide show.
class ZV_EXPORT ZPowerPointMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZPowerPointMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr)
        : ZOfficeMedia(std::move(info), parent)
    {
        setMimeText(QStringLiteral("zmedia/ppt"));
    }
    // Converted by the document player; no pages of its own drawn yet.
    bool load() override { return loadConverted(); }
    // The size the slides are rendered at.
    QSize outputSize() const { return m_outputSize; }
    void setOutputSize(const QSize &size) { m_outputSize = size; }

    // Plays or pauses the show; kept in the record.
    void setPlaying(bool playing) override;
    bool isPlaying() const { return m_playing; }
    int playMode() const { return m_playMode; }
    // Stores mode and size when either differs; the show then starts again when the mode is 2 or
    // differs from the mode in use, else the item takes the size.
    void applyPlayMode(int mode, const QSize &size);
    // How often the show started again.
    int restartCount() const { return m_restarts; }

private:
    void restartShow();

    QSize m_outputSize;
    bool m_playing = true;
    int m_playMode = 0;
    int m_modeInUse = 0;
    int m_restarts = 0;
};
