#pragma once

#include <QSize>

#include "zofficemedia.h"

// A Excel sheet shown as a picture.
class ZV_EXPORT ZExcelMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZExcelMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr)
        : ZOfficeMedia(std::move(info), parent)
    {
        setMimeText(QStringLiteral("zmedia/excel"));
    }
};
