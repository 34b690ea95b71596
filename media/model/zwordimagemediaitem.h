#pragma once

#include <QSize>

#include "zofficemedia.h"

// A Word document shown as page pictures.
class ZV_EXPORT ZWordImageMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZWordImageMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr)
        : ZOfficeMedia(std::move(info), parent)
    {
        setMimeText(QStringLiteral("zmedia/word"));
    }
};
