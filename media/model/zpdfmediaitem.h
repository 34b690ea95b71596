#pragma once

#include <QSize>

#include "zofficemedia.h"

// A PDF document shown as page pictures.
class ZV_EXPORT ZPDFMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZPDFMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr)
        : ZOfficeMedia(std::move(info), parent)
    {
        setMimeText(QStringLiteral("zmedia/pdf"));
    }
};
