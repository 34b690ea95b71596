#include "surfaces/effectpanels/zeffectcolorrow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZEffectColorRow::ZEffectColorRow(const char *context, QWidget *parent) : QFrame(parent)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(this);
    label->setText(QCoreApplication::translate(context, "颜色："));
    m_pick = new ZUILIB::ZToolButton(this);
    m_pick->setObjectName(QStringLiteral("btnPickColor"));
    m_pick->setFixedSize(18, 18);
    ZUILIB::setButtonImageFile(m_pick,
                               QStringLiteral(":/settingPanel/Resources/settingPanel/btn_xiguan_dis_nor_hot_press.png"));
    m_choose = new QPushButton(this);
    m_choose->setObjectName(QStringLiteral("btnChooseColor"));
    m_choose->setFixedSize(18, 18);
    m_choose->setStyleSheet(QStringLiteral("background-color: rgb(173, 86, 130);\nborder:0px;"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit_picColor"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setText(QStringLiteral("0"));
    line->addWidget(label);
    line->addWidget(m_pick);
    line->addWidget(m_choose);
    line->addWidget(m_edit, 1);
}

void ZEffectColorRow::setSwatch(const QColor &color)
{
    m_choose->setStyleSheet(QStringLiteral("QToolTip{ border - image:none;}QPushButton{")
                            + QStringLiteral("border:1px solid #939393;border-radius:2px;background:rgb(%1,%2,%3);")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue())
                            + QStringLiteral("}"));
}

QString ZEffectColorRow::hexOf(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QColor ZEffectColorRow::screenColorAt(const QPoint &global, QScreen *preferred)
{
    // The screen holding the point, read in its own coordinates: each X screen has its own
    // root (all of them start at 0, 0), and a grab of the first misreads the others
    QScreen *screen = preferred && preferred->geometry().contains(global) ? preferred : QGuiApplication::screenAt(global);
    if (!screen)
        return QColor();
    const QRect area = screen->geometry();
    // The picker has just gone: after one round trip to the server (a grab) it is unmapped, the
    // other programs' windows have their exposure, and this program's own are painted again now
    screen->grabWindow(0, 0, 0, 1, 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->screen() == screen)
            window->repaint();
    }
    const QPixmap grab = screen->grabWindow(0, global.x() - area.x(), global.y() - area.y(), 1, 1);
    if (grab.isNull())
        return QColor();
    return grab.toImage().pixelColor(0, 0);
}
