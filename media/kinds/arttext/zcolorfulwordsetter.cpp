#include "zcolorfulwordsetter.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
constexpr int LargestArtTextSide = 8192;
} // namespace

ZColorfulWordSetter::ZColorfulWordSetter(const ColorfulWord::ZColorfulWordParam &settings, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_text(new QPlainTextEdit(this)), m_width(new QSpinBox(this)),
      m_height(new QSpinBox(this))
{
    setObjectName(QStringLiteral("ZColorfulWordSetter"));
    auto *form = new QFormLayout(this);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setPlainText(settings.text);
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(1, LargestArtTextSide);
    m_width->setValue(settings.size.width());
    m_height->setValue(settings.size.height());
    form->addRow(tr("文字"), m_text);
    form->addRow(tr("宽"), m_width);
    form->addRow(tr("高"), m_height);
    resize(420, 260);
}

ColorfulWord::ZColorfulWordParam ZColorfulWordSetter::settings() const
{
    ColorfulWord::ZColorfulWordParam edited = m_settings;
    edited.text = m_text->toPlainText();
    edited.size = QSize(m_width->value(), m_height->value());
    return edited;
}
