#include "surfaces/shell/freelayout/zfreelayoutmanagerwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRegExpValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "base/common/widgets/zitemdelegate.h"
#include "base/common/widgets/zlabeleditor.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zfreelayoutmanager {

// A tool button showing one frame of a four-state strip.
ZUILIB::ZToolButton *stripButton(QWidget *parent, const QString &path)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    const QImage strip = ZUILIB::sharedImage(path);
    ZUILIB::setButtonImage(button, strip);
    button->setFixedSize(strip.width() / 4, strip.height());
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

} // namespace zfreelayoutmanager

ZFreeLayoutManagerWidget::ZFreeLayoutManagerWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    buildForm();
    m_ui->widget->installEventFilter(this);
    if (ZFreeLayoutWidget *layout = ZFreeLayoutWidget::instance()) {
        for (const QString &name : layout->layoutNames())
            addRow(name);
    }
    QScrollBar *inner = m_ui->listWidget->verticalScrollBar();
    QScrollBar *outer = m_ui->verticalScrollBar;
    auto followRange = [outer](int minimum, int maximum) {
        outer->setRange(minimum, maximum);
        outer->setVisible(maximum != minimum);
    };
    connect(inner, &QScrollBar::rangeChanged, this, followRange);
    followRange(inner->minimum(), inner->maximum());
    connect(inner, &QScrollBar::valueChanged, outer, &QScrollBar::setValue);
    connect(outer, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_ui->listWidget->setFocusPolicy(Qt::ClickFocus);
    m_ui->listWidget->setItemDelegate(ZItemDelegate::create(0));
    makeStripedBackgroundFilter(28, m_ui->listWidget->viewport());
}

ZFreeLayoutManagerWidget::~ZFreeLayoutManagerWidget()
{
    delete m_ui;
}

void ZFreeLayoutManagerWidget::buildForm()
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZFreeLayoutManagerWidget"));
    setWindowTitle(QStringLiteral("ZFreeLayoutManagerWidget"));
    resize(338, 202);
    setMinimumWidth(200);
    ui.horizontalLayout_2 = new QHBoxLayout(this);
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.horizontalLayout_2->setSpacing(2);
    ui.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout = new QVBoxLayout;
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.widget = new QWidget(this);
    ui.widget->setObjectName(QStringLiteral("widget"));
    ui.widget->setMinimumHeight(28);
    ui.widget->setMaximumHeight(28);
    ui.widget->setStyleSheet(QStringLiteral("background-color: #48494c;"));
    ui.verticalLayout->addWidget(ui.widget);
    ui.listWidget = new QListWidget(this);
    ui.listWidget->setObjectName(QStringLiteral("listWidget"));
    ui.listWidget->setStyleSheet(QStringLiteral("QListWidget{border:1px solid #FF0000;}"));
    ui.listWidget->setFrameShape(QFrame::Panel);
    ui.listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.verticalLayout->addWidget(ui.listWidget);
    ui.horizontalLayout_2->addLayout(ui.verticalLayout);
    ui.verticalScrollBar = new QScrollBar(Qt::Vertical, this);
    ui.verticalScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    ui.horizontalLayout_2->addWidget(ui.verticalScrollBar);
}

void ZFreeLayoutManagerWidget::addRow(const QString &name)
{
    auto *item = new QListWidgetItem(m_ui->listWidget);
    item->setSizeHint(QSize(100, 28));
    auto *row = new QWidget;
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 0, 20, 0);
    auto *label = new QLabel(name, row);
    label->setMinimumWidth(100);
    label->setFixedHeight(22);
    label->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(label);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *buttons = new QWidget(row);
    buttons->setFixedWidth(60);
    buttons->setAttribute(Qt::WA_TranslucentBackground);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(15);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    ZUILIB::ZToolButton *edit =
        zfreelayoutmanager::stripButton(buttons, QStringLiteral(":/groupnavi/Resources/control/btn_bianji_dis_nor_hot_press.png"));
    edit->setObjectName(QStringLiteral("edit"));
    ZUILIB::ZToolButton *remove =
        zfreelayoutmanager::stripButton(buttons, QStringLiteral(":/groupnavi/Resources/control/btn_delete_dis_nor_hot_press.png"));
    remove->setObjectName(QStringLiteral("delete"));
    buttonLayout->addWidget(edit);
    buttonLayout->addWidget(remove);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(buttons);
    m_ui->listWidget->setItemWidget(item, row);

    auto *editor = new ZLabelEditor(label, row);
    editor->setTriggers(ZLabelEditor::DoubleClick);
    editor->setMaxLength(12);
    editor->setValidator(new QRegExpValidator(QRegExp(ZFreeLayoutWidget::nameExpression()), editor));
    editor->setCheckFunction([this, name](const QString &text) { return checkRename(text, name); });
    connect(edit, &QAbstractButton::clicked, editor, &ZLabelEditor::startEdit);
    connect(remove, &QAbstractButton::clicked, this, [this, item] { delete m_ui->listWidget->takeItem(m_ui->listWidget->row(item)); });
}

QStringList ZFreeLayoutManagerWidget::layoutNames() const
{
    QStringList names;
    for (int i = 0; i < m_ui->listWidget->count(); ++i) {
        QWidget *row = m_ui->listWidget->itemWidget(m_ui->listWidget->item(i));
        if (QLabel *label = row ? row->findChild<QLabel *>() : nullptr)
            names << label->text();
    }
    return names;
}

bool ZFreeLayoutManagerWidget::checkRename(const QString &text, const QString &startingName)
{
    const QString name = text.trimmed();
    QString message;
    if (name.isEmpty())
        message = tr("布局名字不能为空!");
    else if (layoutNames().contains(name))
        message = tr("该布局名称已存在!");
    else if (name == ZFreeLayoutWidget::realTimeName() || name == ZFreeLayoutWidget::preEditName()
             || name == ZFreeLayoutWidget::systemName())
        message = tr("不能使用系统布局名称!");
    if (!message.isEmpty()) {
        ZTipDlg::information(this, tr("提示"), message, ZFrameDialog::Ok, ZFrameDialog::Ok);
        return false;
    }
    m_renames.insert(name, startingName);
    return true;
}

bool ZFreeLayoutManagerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->widget && event->type() == QEvent::Paint)
        paintHeader();
    return QWidget::eventFilter(watched, event);
}

void ZFreeLayoutManagerWidget::paintHeader()
{
    QWidget *header = m_ui->widget;
    QPainter painter(header);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    QRect names = header->rect();
    names.setLeft(names.left() + 20);
    painter.drawText(names, Qt::AlignLeft | Qt::AlignVCenter, tr("布局名称"));
    QRect actions = header->rect();
    actions.setLeft(actions.right() - 80);
    painter.drawText(actions, Qt::AlignLeft | Qt::AlignVCenter, tr("操作"));
    painter.setPen(QColor(QStringLiteral("#48494c")));
    painter.drawRect(actions.adjusted(1, 1, -1, -1));
}
