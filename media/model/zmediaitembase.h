#pragma once

#include <QObject>

#include "zglobal.h"

// Base of the media library's items.
class ZV_EXPORT ZMediaItemBase : public QObject
{
    Q_OBJECT

public:
    explicit ZMediaItemBase(QObject *parent = nullptr);
    ~ZMediaItemBase() override;
};
