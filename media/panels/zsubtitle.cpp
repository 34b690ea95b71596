#include "zsubtitle.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "zsafeobjectregistry.h"

ZSubtitle::ZSubtitle(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *column = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    column->addWidget(m_text);
    setFixedSize(480, 220);
    setParam(nullptr);
}

void ZSubtitle::setParam(void *param)
{
    if (auto *record = static_cast<st_SubtitleMediaStru *>(param)) {
        m_record = *record;
    } else {
        m_record = st_SubtitleMediaStru();
        m_record.resourceid = ZSafeObjectRegistry::createGuid();
        m_record.type = 0x10;
        m_record.font.setPointSize(40);
    }
    m_text->setPlainText(m_record.text);
}

void ZSubtitle::getParam(void *result)
{
    auto *record = static_cast<st_SubtitleMediaStru *>(result);
    if (!record)
        return;
    *record = m_record;
    record->text = m_text->toPlainText();
}
