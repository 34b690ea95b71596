#include "zscreencapaturewidget.h"

#include <QGuiApplication>
#include <QScreen>

#include "zscreenshotmediaitem.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "zframedialog.h"
#include "zselectscreenregion.h"

QList<int> parseCaptureRegion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    QList<int> values;
    if (parts.size() == 4) {
        for (const QString &part : parts) {
            bool ok = false;
            values << part.trimmed().toInt(&ok);
            if (!ok)
                break;
        }
    }
    if (values.size() != 4)
        return {0, 0, 0, 0};
    return values;
}

ZScreenCapatureWidget::ZScreenCapatureWidget(QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    m_name = new QLineEdit(this);
    m_screen = new QSpinBox(this);
    m_screen->setRange(0, 15);
    m_fullScreen = new QCheckBox(tr("全屏"), this);
    auto *regionRow = new QHBoxLayout;
    for (QSpinBox *&box : m_region) {
        box = new QSpinBox(this);
        box->setRange(-32768, 32767);
        regionRow->addWidget(box);
    }
    form->addRow(tr("名称:"), m_name);
    form->addRow(tr("屏幕:"), m_screen);
    form->addRow(QString(), m_fullScreen);
    m_capture = new QPushButton(tr("捕获"), this);
    m_capture->setObjectName(QStringLiteral("btn_Capature"));
    m_capture->setFixedSize(64, 22);
    regionRow->addWidget(m_capture);
    form->addRow(tr("区域:"), regionRow);
    connect(m_capture, &QPushButton::clicked, this, &ZScreenCapatureWidget::onBtnCapatureClicked);
    connect(m_fullScreen, &QCheckBox::toggled, this, [this](bool whole) {
        for (QSpinBox *box : m_region)
            box->setEnabled(!whole);
    });
    setRecord(m_record);
}

void ZScreenCapatureWidget::onBtnCapatureClicked()
{
    const int index = m_screen->value();
    QScreen *screen = QGuiApplication::screens().value(index);
    const QRect display = screen ? screen->geometry() : QRect();
    auto *picker = new ZSelectScreenRegion(m_mode, m_guid);
    // The host adds or changes nothing now: the picker's result reopens the settings
    if (m_dialog)
        m_dialog->done(ZFrameDialog::Cancel);
    const QRect start(m_region[0]->value(), m_region[1]->value(), m_region[2]->value(), m_region[3]->value());
    picker->setRegion(index, m_name->text(), start, m_fullScreen->isChecked());
    picker->showOnScreen(display, screen);
}

void ZScreenCapatureWidget::setEditTarget(int mode, const QString &itemGuid)
{
    m_mode = mode;
    m_guid = itemGuid;
}

void ZScreenCapatureWidget::setRecord(const st_ScreenShotMediaStru &record)
{
    m_record = record;
    m_name->setText(record.name);
    m_screen->setValue(record.screenIndex);
    const QRect &r = record.captureRect;
    const int values[] = {r.x(), r.y(), r.width(), r.height()};
    for (int i = 0; i < 4; ++i)
        m_region[i]->setValue(values[i]);
    m_fullScreen->setChecked(record.fullScreen);
    for (QSpinBox *box : m_region)
        box->setEnabled(!record.fullScreen);
}

st_ScreenShotMediaStru ZScreenCapatureWidget::toRecord() const
{
    st_ScreenShotMediaStru record = m_record;
    record.name = m_name->text().trimmed();
    if (record.name.isEmpty())
        record.name = ZScreenShotMediaItem::defaultName();
    record.screenIndex = m_screen->value();
    record.fullScreen = m_fullScreen->isChecked();
    record.captureRect = QRect(m_region[0]->value(), m_region[1]->value(), m_region[2]->value(), m_region[3]->value());
    // The whole screen is the chosen screen's own size
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (record.fullScreen && record.screenIndex >= 0 && record.screenIndex < screens.size())
        record.captureRect = QRect(QPoint(0, 0), screens.at(record.screenIndex)->size());
    return record;
}
