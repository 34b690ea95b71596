#pragma once

#include <QWidget>

#include "st_boxbodymediastru.h"
#include "zglobal.h"

class QSpinBox;

// Editor of an LED cabinet picture: the picture's width and height are edited here; the other
// settings are kept as they were loaded (their editors are not part of it yet). GUI thread only.
class ZV_EXPORT ZBoxBodySetter : public QWidget
{
    Q_OBJECT

public:
    explicit ZBoxBodySetter(QWidget *parent = nullptr);
    void setRecord(const st_BoxBodyMediaStru &record);
    // The record as the editors leave it now.
    st_BoxBodyMediaStru record() const;
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

private:
    st_BoxBodyMediaStru m_record;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
