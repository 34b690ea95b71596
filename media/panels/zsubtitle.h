#pragma once

#include "st_subtitlemediastru.h"
#include "zdialogcontentbase.h"

class QPlainTextEdit;

// Dialog content editing a scrolling-text record. Without a parameter record it proposes a new
// subtitle under a new resource id (type 0x10, font size 40).
class ZV_EXPORT ZSubtitle : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZSubtitle(QWidget *parent = nullptr);
    // st_SubtitleMediaStru in, or null for a new subtitle.
    void setParam(void *param) override;
    // st_SubtitleMediaStru out: the record with the text as typed.
    void getParam(void *result) override;
    QPlainTextEdit *textEdit() const { return m_text; }

private:
    st_SubtitleMediaStru m_record;
    QPlainTextEdit *m_text;
};
