#include "surfaces/dialogs/settings/zpassworddetectiondlg.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace zpassworddetectiondlg {
const char PasswordKey[] = "ZorvanePassword";

} // namespace zpassworddetectiondlg

// The user-operation layer asks through its hook; the prompt lives above it
void installPasswordPrompt()
{
    ZUserCallerImpl::unlockPrompt() = [] { return ZPasswordDetectionDlg::ask(QApplication::activeWindow()); };
}

using namespace zpassworddetectiondlg;

ZPasswordDetectionDlg::ZPasswordDetectionDlg(QWidget *parent)
    : ZDialogContentBase(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel(tr("密码："), this));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("lineEdit"));
    m_input->setEchoMode(QLineEdit::Password);
    // The show/hide button sits inside the entry's frame at its right end
    m_visible = new ZUILIB::ZToolButton(m_input);
    m_visible->setObjectName(QStringLiteral("btnVisible"));
    m_visible->setFixedSize(16, 16);
    m_visible->setCheckable(true);
    m_visible->setCursor(Qt::ArrowCursor);
    ZUILIB::setCheckedImageFiles(m_visible, QStringLiteral(":/dialog/Resources/dialog/btn_kejian_dis_nor_hot_press.png"),
                                 QStringLiteral(":/dialog/Resources/dialog/btn_kejian2_dis_nor_hot_press.png"));
    auto *inside = new QHBoxLayout(m_input);
    inside->setContentsMargins(0, 0, 4, 0);
    inside->addStretch(1);
    inside->addWidget(m_visible);
    m_input->setTextMargins(0, 0, 22, 0);
    passwordRow->addWidget(m_input, 1);
    column->addLayout(passwordRow);

    m_tipRow = new QFrame(this);
    m_tipRow->setObjectName(QStringLiteral("frame_3"));
    m_tipRow->setStyleSheet(QStringLiteral("color: #999999;"));
    auto *tipRow = new QHBoxLayout(m_tipRow);
    tipRow->setContentsMargins(0, 0, 0, 0);
    tipRow->addWidget(new QLabel(tr("提示语："), m_tipRow));
    m_tip = new QLabel(m_tipRow);
    m_tip->setObjectName(QStringLiteral("lbl_tip"));
    tipRow->addWidget(m_tip, 1);
    column->addWidget(m_tipRow);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lbl_detection"));
    m_error->setStyleSheet(QStringLiteral("color: #ff4141;"));
    m_error->setIndent(61);
    column->addWidget(m_error);

    const QString tip = ZConfiger::instance()->getConfigString(QStringLiteral("ZorvanePasswordTip"));
    m_tip->setText(tip);
    if (tip.isEmpty()) {
        m_tipRow->hide();
        setFixedHeight(60);
    }
    m_visible->setChecked(true);
    m_input->setEchoMode(QLineEdit::Password);
    connect(m_input, &QLineEdit::textChanged, m_error, [this] { m_error->clear(); });
    connect(m_visible, &QAbstractButton::clicked, this, [this] {
        m_input->setEchoMode(m_visible->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    });
    qApp->installEventFilter(this);
}

ZPasswordDetectionDlg::~ZPasswordDetectionDlg()
{
    qApp->removeEventFilter(this);
}

bool ZPasswordDetectionDlg::ask(QWidget *parent)
{
    auto *content = new ZPasswordDetectionDlg;
    ZFrameDialog frame(tr("输入密码"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Apply | ZFrameDialog::Cancel),
                       parent);
    frame.setDefaultButton(ZFrameDialog::Apply);
    frame.button(ZFrameDialog::Apply)->setText(tr("确定"));
    frame.setMargin(26, 24, 20, 5);
    QPointer<ZPasswordDetectionDlg> guard(content);
    const int result = execFrameFor(frame, nullptr, parent);
    delete guard.data();
    return result == ZFrameDialog::Ok;
}

bool ZPasswordDetectionDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onApply();
            return true;
        }
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

void ZPasswordDetectionDlg::showEvent(QShowEvent *event)
{
    ZDialogContentBase::showEvent(event);
    m_input->setFocus();
}

void ZPasswordDetectionDlg::onApply()
{
    ZConfiger *config = ZConfiger::instance();
    const QString typed = m_input->text();
    const QString stored = config->getConfigString(QLatin1String(PasswordKey));
    bool matched = false;
    if (ZConfiger::isPasswordHash(stored)) {
        matched = ZConfiger::matchesPasswordHash(stored, typed);
    } else if (!stored.isEmpty() && stored == typed) {
        // A value older settings left in clear text: taken once, then kept as its hash
        matched = true;
        config->setConfigValue(QLatin1String(PasswordKey), ZConfiger::passwordHash(typed));
    }
    if (matched) {
        done(ZFrameDialog::Ok);
        return;
    }
    m_error->setText(tr("密码错误!"));
    m_input->setFocus();
}
