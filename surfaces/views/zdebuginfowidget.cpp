#include "surfaces/views/zdebuginfowidget.h"

#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

ZDebugInfoWidget::ZDebugInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZDebugInfoWidget"));
    resize(350, 700);
    setMaximumSize(16777215, 16777215);
    setWindowTitle(QString());
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("QFrame{background:rgb(83, 83, 83);}\nQLabel{color:white; font: 25 11pt "
                                        "\"Microsoft YaHei UI\";}"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(frame);
    m_title->setObjectName(QStringLiteral("label_name"));
    m_title->setMinimumHeight(30);
    m_title->setMaximumHeight(30);
    m_title->setIndent(5);
    m_title->setText(tr("文件名"));
    frameLayout->addWidget(m_title);
    layout->addWidget(frame);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setAcceptDrops(false);
    m_text->setStyleSheet(QStringLiteral("background:rgb(255, 255, 255)"));
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setReadOnly(true);
    layout->addWidget(m_text);
    QMetaObject::connectSlotsByName(this);

    setFixedWidth(350);
    QFont font = m_text->font();
    font.setFamily(QStringLiteral("Fixedsys"));
    m_text->setFont(font);
    m_text->setTextColor(QColor(0, 0, 0));
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ZDebugInfoWidget::getData);
}

ZDebugInfoWidget::~ZDebugInfoWidget()
{
    m_timer->stop();
}

void ZDebugInfoWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString ZDebugInfoWidget::title() const
{
    return m_title->text();
}

void ZDebugInfoWidget::setDataFunction(const std::function<QString()> &function)
{
    m_timer->stop();
    m_function = function;
}

void ZDebugInfoWidget::startRefresh()
{
    show();
    m_timer->start(500);
}

void ZDebugInfoWidget::stopRefresh()
{
    hide();
    m_timer->stop();
}

bool ZDebugInfoWidget::isRefreshing() const
{
    return m_timer->isActive();
}

QString ZDebugInfoWidget::text() const
{
    return m_text->toPlainText();
}

void ZDebugInfoWidget::getData()
{
    if (!m_function)
        return;
    try {
        const QString text = m_function();
        m_text->setPlainText(text);
    } catch (...) {
        // The previous text stays
    }
}
