#include "surfaces/kiosk/zclickplaypassworddlg.h"

#include <QMouseEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemanddata.h"

ZClickPlayPassWordDlg::ZClickPlayPassWordDlg(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZClickPlayPassWordDlg"));
    resize(480, 140);
    setWindowTitle(QStringLiteral("ZClickPlayPassWordDlg"));
    const QString look = QStringLiteral("QWidget{ background-color: #404040;}");
    setStyleSheet(look);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(6);
    const QMargins standard = column->contentsMargins();
    column->setContentsMargins(58, standard.top(), 57, standard.bottom());
    column->addSpacerItem(new QSpacerItem(20, 27, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *middle = new QVBoxLayout;
    middle->setObjectName(QStringLiteral("verticalLayout_2"));
    middle->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    auto *label = new QLabel(tr("密码:"), frame);
    label->setObjectName(QStringLiteral("label"));
    lineEdit = new QLineEdit(frame);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFixedWidth(240);
    lineEdit->setMinimumHeight(23);
    lineEdit->setStyleSheet(QStringLiteral("background-color: #2a2a2b;"));
    lineEdit->setEchoMode(QLineEdit::Password);
    pushButton = new QPushButton(tr("进入"), frame);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setFixedWidth(72);
    pushButton->setMaximumHeight(22);
    pushButton->setStyleSheet(QStringLiteral("border-radius: 2px;"));
    row->addWidget(label);
    row->addWidget(lineEdit);
    row->addWidget(pushButton);
    frameError = new QFrame(frame);
    frameError->setObjectName(QStringLiteral("frame_error"));
    frameError->setFrameShape(QFrame::StyledPanel);
    frameError->setFrameShadow(QFrame::Raised);
    auto *errorRow = new QHBoxLayout(frameError);
    errorRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    errorRow->setSpacing(0);
    errorRow->setContentsMargins(0, 0, 0, 0);
    auto *error = new QLabel(tr("密码错误!"), frameError);
    error->setObjectName(QStringLiteral("label_2"));
    error->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    errorRow->addWidget(error);
    middle->addLayout(row);
    middle->addWidget(frameError);
    column->addLayout(middle);
    column->addSpacerItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setStyleSheet(look);
    frameError->hide();
    lineEdit->installEventFilter(this);
    pushButton->installEventFilter(this);
    connect(pushButton, &QPushButton::clicked, this, &ZClickPlayPassWordDlg::onEnterClicked);
    lineEdit->setFocus();
}

void ZClickPlayPassWordDlg::onEnterClicked()
{
    // Read afresh at every click: the manager may have changed it meanwhile
    const QString stored = ZDemandStore::load().mgrPwd;
    const QString typed = lineEdit->text();
    const bool match = stored.isEmpty() ? typed.isEmpty() : ZConfiger::matchesPasswordHash(stored, typed);
    if (match)
        emit passwordCorrect();
    else
        frameError->show();
}

void ZClickPlayPassWordDlg::close()
{
    if (closing)
        return;
    closing = true;
    deleteLater();
}

bool ZClickPlayPassWordDlg::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if ((watched == lineEdit && !pushButton->hasFocus()) || (watched == pushButton && !lineEdit->hasFocus())) {
            // The focus moves between the two after this event: look once it has settled
            QMetaObject::invokeMethod(this, [this] {
                if (!lineEdit->hasFocus() && !pushButton->hasFocus())
                    close();
            }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!rect().contains(mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPos())))
            close();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
