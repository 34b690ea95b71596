#include "base/toolkit/dialogs/zframedialog.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/common/widgets/zeventtriggereventfilter.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zutility.h"

namespace {

const char *const roleProperty = "_button_role_";
const char *const standardProperty = "_standard_button_";

QString dialogPicture(const char *name)
{
    return QStringLiteral(":/dialog/Resources/dialog/") + QLatin1String(name);
}

// Lays the row out centred; an empty list hides the row.
void defaultPlacer(QWidget *row, const QList<QAbstractButton *> &buttons)
{
    if (buttons.isEmpty()) {
        row->hide();
        return;
    }
    delete row->layout();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 15);
    layout->setSpacing(24);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QAbstractButton *button : buttons)
        layout->addWidget(button);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace

const QMap<ZFrameDialog::StandardButton, ZFrameDialog::StandardButtonProperty> &ZFrameDialog::standardButtonTable()
{
    static const QMap<StandardButton, StandardButtonProperty> table{
        {Ok, {AcceptRole, tr("确认")}},
        {Save, {AcceptRole, tr("保存")}},
        {SaveAll, {AcceptRole, tr("全部保存")}},
        {Yes, {YesRole, tr("是")}},
        {YesToAll, {YesRole, tr("全是")}},
        {No, {NoRole, tr("否")}},
        {NoToAll, {NoRole, tr("全否")}},
        {Abort, {RejectRole, tr("退出")}},
        {Retry, {AcceptRole, tr("重试")}},
        {Ignore, {AcceptRole, tr("忽略")}},
        {Close, {RejectRole, tr("关闭")}},
        {Cancel, {RejectRole, tr("取消")}},
        {Discard, {DestructiveRole, tr("放弃")}},
        {Help, {HelpRole, tr("帮助")}},
        {Apply, {ApplyRole, tr("应用")}},
        {Reset, {ResetRole, tr("重置")}},
    };
    return table;
}

ZFrameDialog::ButtonRole ZFrameDialog::buttonRole(QAbstractButton *button)
{
    return button ? ButtonRole(button->property(roleProperty).toInt()) : ApplyRole;
}

ZFrameDialog::StandardButton ZFrameDialog::standardButton(QAbstractButton *button)
{
    return button ? StandardButton(button->property(standardProperty).toInt()) : NoButton;
}

ZFrameDialog::ZFrameDialog(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    build();
}

ZFrameDialog::ZFrameDialog(const QString &title, ZDialogContentBase *content, StandardButtons mask, QWidget *parent,
                           bool resizable)
    : ZFrameDialog(parent)
{
    setWindowTitle(title);
    buttonList += buttons(mask);
    if (mask == NoButton) {
        ui->buttonGroup->hide();
        ui->buttonGroup->setFixedHeight(0);
    }
    if (mask.testFlag(Ok))
        setDefaultButton(button(Ok));
    if (content) {
        int width = content->width();
        int height = content->height();
        content->getFixedSize(width, height);
        content->resize(width, height);
    }
    setCentralWidget(content, true);
    resizeFlags = resizable ? ResizeFlags(15) : ResizeFlags();
    setStandardGuardian([content](StandardButton which) {
        if (!content)
            return false;
        switch (which) {
        case Ok:
            return !content->onOk();
        case Cancel:
            content->onCancel();
            return false;
        case Apply:
            content->onApply();
            return true;
        case Close:
            content->onClose();
            return false;
        default:
            return false;
        }
    });
}

ZFrameDialog::ZFrameDialog(const QString &title, QWidget *central, QWidget *parent, StandardButtons mask,
                           StandardButton defaultButtonValue, ResizeFlags flags, bool maxButton, const QMargins &margins)
    : ZFrameDialog(parent)
{
    buttonList += buttons(mask);
    setDefaultButton(button(defaultButtonValue));
    setWindowTitle(title);
    resizeFlags = flags;
    setMargin(margins.left(), margins.top(), margins.right(), margins.bottom());
    setCentralWidget(central, true);
    if (maxButton)
        setMaxEnable();
}

ZFrameDialog::~ZFrameDialog()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
    // No pointer event may reach the machine while the children go
    ui->centralFrame->removeEventFilter(this);
    ui->buttonGroup->removeEventFilter(this);
    if (watchedWrapper)
        watchedWrapper->removeEventFilter(this);
    delete ui;
}

void ZFrameDialog::build()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZFrameDialog"));
    resize(509, 366);
    ui->layout = new QVBoxLayout(this);
    ui->layout->setSpacing(0);
    ui->layout->setContentsMargins(2, 2, 2, 2);

    ui->header = new QFrame(this);
    ui->header->setObjectName(QStringLiteral("header"));
    ui->header->setFixedHeight(28);
    ui->header->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    ui->header->setAttribute(Qt::WA_TranslucentBackground);
    auto *headerLayout = new QHBoxLayout(ui->header);
    headerLayout->setSpacing(8);
    headerLayout->setContentsMargins(16, 0, 10, 2);
    ui->label = new QLabel(ui->header);
    ui->label->setObjectName(QStringLiteral("label"));
    ui->label->setAttribute(Qt::WA_TranslucentBackground);
    headerLayout->addWidget(ui->label);
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->max = new ZUILIB::ZToolButton(ui->header);
    ui->max->setObjectName(QStringLiteral("max"));
    ui->max->setFixedSize(24, 24);
    ui->max->setToolTip(tr("最大化"));
    ui->max->hide();
    headerLayout->addWidget(ui->max);
    ui->close = new ZUILIB::ZToolButton(ui->header);
    ui->close->setObjectName(QStringLiteral("close"));
    ui->close->setFixedSize(24, 24);
    ui->close->setToolTip(tr("关闭"));
    headerLayout->addWidget(ui->close);
    ui->layout->addWidget(ui->header);

    ui->centralFrame = new QFrame(this);
    ui->centralFrame->setObjectName(QStringLiteral("centralFrame"));
    ui->centralLayout = new QHBoxLayout(ui->centralFrame);
    ui->centralLayout->setContentsMargins(20, 26, 20, 26);
    ui->layout->addWidget(ui->centralFrame);

    ui->notifyFrame = new QFrame(this);
    ui->notifyFrame->setObjectName(QStringLiteral("notifyFrame"));
    ui->notifyFrame->setFixedHeight(30);
    ui->notifyFrame->setFrameShape(QFrame::StyledPanel);
    ui->notifyFrame->setFrameShadow(QFrame::Raised);
    auto *notifyLayout = new QHBoxLayout(ui->notifyFrame);
    notifyLayout->setSpacing(0);
    notifyLayout->setContentsMargins(0, 0, 0, 0);
    notifyLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    ui->neverNotify = new ZUILIB::ZToolButton(ui->notifyFrame);
    ui->neverNotify->setObjectName(QStringLiteral("neverNotify"));
    ui->neverNotify->setFixedSize(120, 24);
    ui->neverNotify->setText(tr("不再提醒"));
    notifyLayout->addWidget(ui->neverNotify);
    notifyLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->notifyFrame->hide();
    ui->layout->addWidget(ui->notifyFrame);

    ui->buttonGroup = new QFrame(this);
    ui->buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    ui->buttonGroup->setFixedHeight(55);
    ui->layout->addWidget(ui->buttonGroup);

    setStyleSheet(loadDialogStyleSheet());

    ZUILIB::setButtonImage(ui->close, ZUILIB::sharedImage(dialogPicture("btn_close_dis_nor_hot_pre.png")));
    ui->close->setFocusPolicy(Qt::NoFocus);
    ui->close->setAutoDefault(false);
    ui->close->setProperty(roleProperty, int(RejectRole));
    ui->close->setProperty(standardProperty, 0);
    connect(ui->close, &QAbstractButton::clicked, this, &ZFrameDialog::slot_button_clicked);

    ZUILIB::setCheckedImages(ui->max, ZUILIB::sharedImage(dialogPicture("btn_zuidahua_dis_nor_hot_pre.png")),
                             ZUILIB::sharedImage(dialogPicture("btn_huanyuan_dis_nor_hot_pre.png")));
    ui->max->setFocusPolicy(Qt::NoFocus);
    ui->max->setAutoDefault(false);
    connect(ui->max, &QAbstractButton::toggled, this, &ZFrameDialog::on_max_toggled);

    ZUILIB::setIndicatorImages(
        ui->neverNotify,
        ZUILIB::sharedImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png")),
        ZUILIB::sharedImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png")));

    placer = defaultPlacer;
    connect(this, &QWidget::windowTitleChanged, this, &ZFrameDialog::on_windowTitleChanged);

    setMouseTracking(true);
    ui->header->setMouseTracking(true);
    ui->centralFrame->setMouseTracking(true);
    ui->centralFrame->installEventFilter(this);
    ui->buttonGroup->installEventFilter(this);
    initStateMachine();
    qApp->installNativeEventFilter(this);
}

QAbstractButton *ZFrameDialog::button(StandardButton which)
{
    if (which == NoButton)
        return nullptr;
    if (QAbstractButton *made = buttonMap.value(which))
        return made;
    const auto &table = standardButtonTable();
    const auto row = table.constFind(which);
    auto *made = new ZUILIB::ZToolButton(this);
    made->setText(row != table.constEnd() ? row->text : QString());
    ZUILIB::setButtonPainter(made, [this, made](QPainter &p, int state) {
        const QRectF view(p.viewport());
        ZUILIB::drawButtonBackground(p, state, view, defaultButton.data() == made);
        p.setPen(Qt::white);
        ZUILIB::drawButtonText(p, state, made->text(), {});
        if (state & ZUILIB::ZToolButton::Focused) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QColor(255, 255, 255, 182));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(view.adjusted(1, 1, -1, -1), 2, 2);
        }
    });
    if (which & (Yes | No))
        made->setFixedSize(48, 26);
    else
        made->setFixedSize(60, 26);
    made->setProperty(roleProperty, int(row != table.constEnd() ? row->role : ApplyRole));
    made->setProperty(standardProperty, int(which));
    buttonMap.insert(which, made);
    connect(made, &QAbstractButton::clicked, this, &ZFrameDialog::slot_button_clicked);
    new ZEventTriggerEventFilter(made, QEvent::FocusIn, [this, made](QEvent *) {
        if (defaultButton)
            defaultButton->update();
        defaultButton = made;
    });
    return made;
}

QList<QAbstractButton *> ZFrameDialog::buttons(StandardButtons mask)
{
    QList<QAbstractButton *> list;
    for (int bit = 0; bit < 31; ++bit) {
        const int value = 1 << bit;
        if (mask & value)
            list.append(button(StandardButton(value)));
    }
    return list;
}

QList<QAbstractButton *> ZFrameDialog::addButtons(StandardButtons mask)
{
    const QList<QAbstractButton *> list = buttons(mask);
    buttonList += list;
    return list;
}

QAbstractButton *ZFrameDialog::addButton(StandardButton which)
{
    QAbstractButton *made = button(which);
    if (made)
        buttonList.append(made);
    return made;
}

void ZFrameDialog::addButton(QAbstractButton *made, ButtonRole role)
{
    if (!made)
        return;
    made->setProperty(roleProperty, int(role));
    made->setProperty(standardProperty, 0);
    buttonList.append(made);
    made->setStyleSheet(QStringLiteral("QPushButton:default{background:#2687FE; border-radius:3px;"
                                       " border:2px solid #73B2FE;}"));
    connect(made, &QAbstractButton::clicked, this, &ZFrameDialog::slot_button_clicked);
}

void ZFrameDialog::updateButtonMask(StandardButtons mask)
{
    for (QAbstractButton *listed : qAsConst(buttonList)) {
        const int value = standardButton(listed);
        listed->setVisible(value != 0 && (mask & value));
    }
}

void ZFrameDialog::setDefaultButton(QAbstractButton *chosen)
{
    if (!chosen) {
        if (buttonList.isEmpty())
            return;
        chosen = buttonList.first();
    }
    if (auto *push = qobject_cast<QPushButton *>(chosen)) {
        push->setDefault(true);
        defaultButton = push;
    }
}

void ZFrameDialog::setDefaultButton(StandardButton which)
{
    setDefaultButton(button(which));
}

void ZFrameDialog::setGuardian(const Guardian &guard)
{
    guardian = guard;
}

void ZFrameDialog::setStandardGuardian(const StandardGuardian &guard)
{
    if (!guard) {
        guardian = {};
        return;
    }
    guardian = [this, guard](QAbstractButton *clicked) {
        return guard(StandardButton(resultOf(standardButton(clicked))));
    };
}

void ZFrameDialog::setButtonPlacer(const ButtonPlacer &place)
{
    placer = place;
}

void ZFrameDialog::placeButtons()
{
    std::stable_sort(buttonList.begin(), buttonList.end(), [](QAbstractButton *a, QAbstractButton *b) {
        const int ra = buttonRole(a), rb = buttonRole(b);
        if (ra != rb)
            return ra < rb;
        return standardButton(a) < standardButton(b);
    });
    if (!ui->buttonGroup->isHidden() && placer)
        placer(ui->buttonGroup, buttonList);
}

int ZFrameDialog::resultOf(int result) const
{
    if (result != 0)
        return result;
    if (buttonList.isEmpty())
        return 0;
    if (buttonList.size() == 1)
        return standardButton(buttonList.first());
    QAbstractButton *cancel = buttonMap.value(Cancel);
    if (cancel && buttonList.contains(cancel))
        return Cancel;
    for (QAbstractButton *listed : buttonList) {
        const int role = buttonRole(listed);
        if (role == NoRole || role == RejectRole)
            return standardButton(listed);
    }
    return 0;
}

int ZFrameDialog::finishedResult(int result) const
{
    const int mapped = resultOf(result);
    if (result != 0 || buttonList.isEmpty())
        return mapped;
    QList<QAbstractButton *> visible;
    for (QAbstractButton *listed : buttonList) {
        if (listed->isVisibleTo(const_cast<ZFrameDialog *>(this)))
            visible.append(listed);
    }
    if (visible.size() == 1)
        return standardButton(visible.first());
    QAbstractButton *cancel = buttonMap.value(Cancel);
    if (cancel && visible.contains(cancel))
        return Cancel;
    for (QAbstractButton *listed : qAsConst(visible)) {
        const int role = buttonRole(listed);
        if (role == NoRole || role == RejectRole)
            return standardButton(listed);
    }
    return mapped;
}

void ZFrameDialog::slot_button_clicked()
{
    auto *clicked = qobject_cast<QAbstractButton *>(sender());
    if (guardian && guardian(clicked))
        return;
    if (auto *wrapper = qobject_cast<QDialog *>(parentWidget()))
        wrapper->done(standardButton(clicked));
    else
        close();
}

int ZFrameDialog::exec(QWidget *parent, bool noShadow)
{
    QDialog wrapper(nullptr);
    QWidget *owner = parent ? parent : parentWidget();
    if (noShadow || !translucencyShown())
        shadowWidth = 0;
    // The owner may go while the frame runs (closing the program takes a library tile with it).
    // The wrapper and the frame live on the caller's stack: a guard made before the wrapper is
    // deleted before it and takes the wrapper out of the owner, which ends it rejected
    QPointer<QObject> guard = owner ? new QObject(owner) : nullptr;
    if (guard) {
        connect(guard.data(), &QObject::destroyed, this, [&wrapper] {
            wrapper.setParent(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
            wrapper.reject();
        });
    }
    wrapper.setParent(owner, Qt::Dialog | Qt::FramelessWindowHint);
    if (shadowWidth > 0) {
        wrapper.setAttribute(Qt::WA_TranslucentBackground);
        wrapper.installEventFilter(this);
        watchedWrapper = &wrapper;
    }
    auto *layout = new QHBoxLayout(&wrapper);
    layout->setContentsMargins(shadowWidth, shadowWidth, shadowWidth, shadowWidth);
    const QSize frameSize = size();
    setParent(&wrapper);
    layout->addWidget(this);
    wrapper.resize(frameSize.width() + 2 * shadowWidth, frameSize.height() + 2 * shadowWidth);
    QWidget::show();
    placeButtons();
    connect(&wrapper, &QDialog::finished, this, [this, &wrapper](int r) { wrapper.setResult(finishedResult(r)); });
    // The top-level window carries the title (window lists, a window manager's task bar)
    wrapper.setWindowTitle(windowTitle());
    const int result = wrapper.exec();
    delete guard.data();
    watchedWrapper = nullptr;
    wrapper.removeEventFilter(this);
    layout->removeWidget(this);
    hide();
    setParent(nullptr);
    return result;
}

void ZFrameDialog::show()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    placeButtons();
    showNormal();
}

void ZFrameDialog::showFullScreen()
{
    QWidget *wrapper = isWindow() ? nullptr : parentWidget();
    if (!wrapper)
        return;
    if (wrapper->layout())
        wrapper->layout()->setContentsMargins(0, 0, 0, 0);
    wrapper->showFullScreen();
}

void ZFrameDialog::accept()
{
    if (auto *wrapper = qobject_cast<QDialog *>(parentWidget()))
        wrapper->accept();
}

void ZFrameDialog::reject()
{
    if (auto *wrapper = qobject_cast<QDialog *>(parentWidget()))
        wrapper->reject();
}

void ZFrameDialog::done(int result)
{
    if (auto *wrapper = qobject_cast<QDialog *>(parentWidget()))
        wrapper->done(result);
}

void ZFrameDialog::initDialog(void *param)
{
    if (auto *content = qobject_cast<ZDialogContentBase *>(centralWidget))
        content->setParam(param);
}

void ZFrameDialog::getResult(void *result)
{
    if (auto *content = qobject_cast<ZDialogContentBase *>(centralWidget))
        content->getParam(result);
}

int ZFrameDialog::getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                                const std::function<bool(QWidget *)> &refuse)
{
    auto *body = new QWidget;
    auto *layout = new QHBoxLayout(body);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(60, 30, QSizePolicy::Maximum, QSizePolicy::Minimum));
    layout->addWidget(new QLabel(label, body));
    if (input)
        layout->addWidget(input);
    layout->addItem(new QSpacerItem(60, 30, QSizePolicy::Maximum, QSizePolicy::Minimum));
    body->resize(360, 40);

    auto *frame = new ZFrameDialog(parent);
    frame->buttonList += frame->buttons(Ok | Cancel);
    frame->setCentralWidget(body, true);
    frame->setDefaultButton(Ok);
    frame->setWindowTitle(title);
    // The field takes the keys once the dialog shows (exec moves the frame into its window)
    if (input)
        QTimer::singleShot(0, input, [input] { input->setFocus(Qt::OtherFocusReason); });
    if (refuse) {
        frame->setGuardian([frame, refuse, input](QAbstractButton *clicked) {
            return frame->standardButton(clicked) == Ok && refuse(input);
        });
    }
    const int result = frame->exec();
    if (input) {
        layout->removeWidget(input);
        input->setParent(nullptr);
    }
    delete frame;
    return result;
}

int ZFrameDialog::getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                                const std::function<bool()> &refuse)
{
    std::function<bool(QWidget *)> check;
    if (refuse)
        check = [refuse](QWidget *) { return refuse(); };
    return getInputValue(parent, title, label, input, check);
}

QString ZFrameDialog::getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                              const std::function<bool(const QString &)> &refuse, QValidator *validator)
{
    QLineEdit edit(text);
    if (validator)
        edit.setValidator(validator);
    // Typing replaces the proposal
    edit.selectAll();
    std::function<bool(QWidget *)> check;
    if (refuse)
        check = [refuse, &edit](QWidget *) { return refuse(edit.text()); };
    const int result = getInputValue(parent, title, label, &edit, check);
    return result == Ok ? edit.text() : QString();
}

int ZFrameDialog::buttonRowHeight() const
{
    return ui->buttonGroup->maximumHeight();
}

void ZFrameDialog::setCentralWidget(QWidget *widget, bool fixed)
{
    fixedSize = fixed;
    centralWidget = widget;
    if (!widget)
        return;
    const QMargins frame = ui->layout->contentsMargins();
    const QMargins body = ui->centralLayout->contentsMargins();
    const int width = widget->width() + body.left() + body.right() + frame.left() + frame.right();
    int height = ui->header->maximumHeight() + body.top() + widget->height() + body.bottom() + frame.top() + frame.bottom();
    if (!buttonList.isEmpty())
        height += buttonRowHeight();
    if (fixed)
        resize(width, height);
    ui->centralLayout->addWidget(widget);
}

void ZFrameDialog::setMargin(int left, int top, int right, int bottom)
{
    ui->centralLayout->setContentsMargins(left, top, right, bottom);
    if (!fixedSize || !centralWidget)
        return;
    const QMargins frame = ui->layout->contentsMargins();
    resize(centralWidget->width() + frame.left() + frame.right() + left + right,
           buttonRowHeight() + ui->header->maximumHeight() + centralWidget->height() + frame.top() + frame.bottom() + top
               + bottom);
}

void ZFrameDialog::setFrameMargin(int left, int top, int right, int bottom)
{
    ui->layout->setContentsMargins(left, top, right, bottom);
}

void ZFrameDialog::setHeaderVisible(bool visible)
{
    ui->header->setVisible(visible);
}

void ZFrameDialog::setTitleStyle(const QString &styleSheet)
{
    ui->label->setStyleSheet(styleSheet);
}

void ZFrameDialog::on_windowTitleChanged(const QString &title)
{
    ui->label->setText(title);
}

void ZFrameDialog::setNeverNotifyVisible()
{
    ui->notifyFrame->show();
}

bool ZFrameDialog::getNeverNotifyResult() const
{
    return ui->neverNotify->isChecked();
}

void ZFrameDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QWidget *wrapper = isWindow() ? this : parentWidget();
    const bool active = wrapper && QApplication::activeWindow() == wrapper;
    p.fillRect(rect(), QColor(active ? "#3472c0" : "#54545a"));
    const QMargins m = ui->layout->contentsMargins();
    p.fillRect(rect().marginsRemoved(m), QColor("#25282d"));
}
