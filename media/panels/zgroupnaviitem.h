#pragma once

#include <QWidget>

#include "zglobal.h"

class ZMediaNode;

// The row widget of the media-group navigation list: the media group it stands for (may be null).
class ZV_EXPORT ZGroupNaviItem : public QWidget
{
    Q_OBJECT

public:
    explicit ZGroupNaviItem(ZMediaNode *group = nullptr, QWidget *parent = nullptr);

    ZMediaNode *group() const { return m_group; }
    void setGroup(ZMediaNode *group) { m_group = group; }

private:
    ZMediaNode *m_group;
};
