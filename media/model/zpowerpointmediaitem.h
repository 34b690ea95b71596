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
    // The size the slides are rendered at.
    QSize outputSize() const { return m_outputSize; }
    void setOutputSize(const QSize &size) { m_outputSize = size; }

private:
    QSize m_outputSize;
};
