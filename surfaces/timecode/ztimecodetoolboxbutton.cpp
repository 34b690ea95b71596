#include "surfaces/timecode/ztimecodetoolboxbutton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

QString timecodeMenuStyle()
{
    return QStringLiteral("QMenu{background:#323232;border:1px solid #3f4455;}QMenu::item:selected{background:#4b5161;}");
}

ZTimecodeToolBoxButton::ZTimecodeToolBoxButton(int index, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_expandedArrow(QStringLiteral(":/timecode/Resources/timecode/icon_expand.png"))
    , m_collapsedArrow(QStringLiteral(":/timecode/Resources/timecode/icon_shrink.png"))
{
    setFixedHeight(32);
    m_menu = new QMenu(this);
    m_menu->setStyleSheet(timecodeMenuStyle());
    connect(m_menu->addAction(tr("编辑序列...")), &QAction::triggered, this, [this] { emit editItemAction(m_index); });
    connect(m_menu->addAction(tr("删除序列")), &QAction::triggered, this, [this] { emit deleteItemAction(m_index); });
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("新建序列...")), &QAction::triggered, this, [this] { emit addItemAction(m_index); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(0);
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->setStyleSheet(QStringLiteral("background:#1d1d1d;min-width:24px;"));
    m_arrow->setPixmap(m_collapsedArrow);
    m_arrow->installEventFilter(this);
    row->addWidget(m_arrow);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleSheet(QStringLiteral("background:#1d1d1d;text-align:left;"));
    m_title->installEventFilter(this);
    row->addWidget(m_title, 1);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    row->addWidget(m_check);
    setStyleSheet(QStringLiteral(
        "QCheckBox{background:#1d1d1d;}QCheckBox::indicator{width:32px;height:16px;}"
        "QCheckBox::indicator::checked{image:url(:/timecode/Resources/timecode/icon_openxu.png);}"
        "QCheckBox::indicator::unchecked{image:url(:/timecode/Resources/timecode/icon_closexu.png);}"));
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) { emit checkBoxClicked(m_index, checked); });
}

void ZTimecodeToolBoxButton::setTitle(const QString &text)
{
    m_title->setText(text);
}

QString ZTimecodeToolBoxButton::title() const
{
    return m_title->text();
}

void ZTimecodeToolBoxButton::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_arrow->setPixmap(expanded ? m_expandedArrow : m_collapsedArrow);
}

bool ZTimecodeToolBoxButton::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_title || watched == m_arrow)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                m_pressPoint = mouse->pos();
                m_pressed = watched;
            } else if (m_pressed == watched && mouse->pos() == m_pressPoint) {
                m_pressed = nullptr;
                emit buttonClicked(m_index);
            } else {
                m_pressed = nullptr;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
