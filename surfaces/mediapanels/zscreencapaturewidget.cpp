#include "surfaces/mediapanels/zscreencapaturewidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitormanager.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "surfaces/views/zselectscreenregion.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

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

namespace zscreencapaturewidget {
QHBoxLayout *row(QWidget *parent, QVBoxLayout *rows, int height)
{
    // A row of 22-pixel fields with the given room around them (margins of 11 above and below
    // squeezed the fields into the room and clipped them)
    auto *frame = new QFrame(parent);
    frame->setFixedHeight(height + 22);
    auto *layout = new QHBoxLayout(frame);
    layout->setSpacing(11);
    layout->setContentsMargins(11, height / 2, 11, height - height / 2);
    rows->addWidget(frame);
    return layout;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int width)
{
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(QLatin1String(name));
    if (width > 0)
        shown->setFixedSize(width, 22);
    return shown;
}
} // namespace zscreencapaturewidget

ZScreenCapatureWidget::ZScreenCapatureWidget(QWidget *parent) : QWidget(parent)
{
    using namespace zscreencapaturewidget;
    resize(417, 182);
    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *nameRow = row(this, rows, 2);
    nameRow->addWidget(label(this, "label_2", tr("名称："), 66));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEdit_Name"));
    m_name->setFixedSize(252, 22);
    nameRow->addWidget(m_name);
    nameRow->addStretch();

    QHBoxLayout *screenRow = row(this, rows, 8);
    screenRow->addWidget(label(this, "label_4", tr("屏幕："), 66));
    m_screens = new QComboBox(this);
    m_screens->setObjectName(QStringLiteral("cmb_Screens"));
    m_screens->setFixedSize(252, 22);
    screenRow->addWidget(m_screens);
    m_capture = new QPushButton(tr("捕获"), this);
    m_capture->setObjectName(QStringLiteral("btn_Capature"));
    m_capture->setFixedSize(64, 22);
    screenRow->addWidget(m_capture);
    screenRow->addStretch();

    QHBoxLayout *modeRow = row(this, rows, 8);
    modeRow->addWidget(label(this, "label_5", tr("区域："), 66));
    m_full = new ZUILIB::ZToolButton(this);
    m_full->setObjectName(QStringLiteral("btn_Full"));
    m_full->setText(tr("全屏"));
    m_part = new ZUILIB::ZToolButton(this);
    m_part->setObjectName(QStringLiteral("btn_Part"));
    m_part->setText(tr("选中区域"));
    for (ZUILIB::ZToolButton *button : {m_full, m_part}) {
        button->setCheckable(true);
        button->setFixedSize(88, 22);
        modeRow->addWidget(button);
    }
    modeRow->addStretch();

    const auto fields = [this, rows](const char *frameName, const char *empty, const char *firstLabel,
                                     const QString &first, const char *firstEdit, const char *secondLabel,
                                     const QString &second, const char *secondEdit, QLineEdit *&a, QLineEdit *&b) {
        QHBoxLayout *line = row(this, rows, 8);
        auto *frame = qobject_cast<QFrame *>(line->parentWidget());
        frame->setObjectName(QLatin1String(frameName));
        line->addWidget(label(frame, empty, QString(), 66));
        const auto edit = [frame](const char *name) {
            auto *box = new QLineEdit(frame);
            box->setObjectName(QLatin1String(name));
            box->setMaximumSize(100, 22);
            box->setAlignment(Qt::AlignCenter);
            return box;
        };
        QLabel *l1 = label(frame, firstLabel, first, 30);
        l1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(l1);
        a = edit(firstEdit);
        line->addWidget(a);
        QLabel *l2 = label(frame, secondLabel, second, 30);
        l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(l2);
        b = edit(secondEdit);
        line->addWidget(b);
        line->addStretch();
        return frame;
    };
    m_position = fields("frame_6", "label_8", "label_12", QStringLiteral("X"), "lineEdit_X", "label_13",
                        QStringLiteral("Y"), "lineEdit_Y", m_region[0], m_region[1]);
    m_size = fields("frame_7", "label_9", "label_14", tr("宽"), "lineEdit_W", "label_15", tr("高"), "lineEdit_H",
                    m_region[2], m_region[3]);
    initControls();
}

void ZScreenCapatureWidget::initControls()
{
    m_name->setMaxLength(NameLength);
    ZUILIB::setRadioStyle(m_full);
    ZUILIB::setRadioStyle(m_part);
    connect(m_full, &QAbstractButton::toggled, this, [this](bool on) {
        m_position->setEnabled(!on);
        m_size->setEnabled(!on);
    });
    connect(m_part, &QAbstractButton::toggled, this, [this](bool on) {
        m_position->setEnabled(on);
        m_size->setEnabled(on);
    });
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_full);
    group->addButton(m_part);
    m_full->setChecked(true);
    m_position->setEnabled(false);
    m_size->setEnabled(false);
    m_name->setText(ZScreenShotMediaItem::defaultName());
    auto *validator = new QIntValidator(0, LargestField, this);
    for (QLineEdit *edit : m_region)
        edit->setValidator(validator);
    connect(m_capture, &QPushButton::clicked, this, &ZScreenCapatureWidget::onBtnCapatureClicked);
    m_screens->addItems(displayItems());
    connect(m_screens, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ZScreenCapatureWidget::onScreenChanged);
    onScreenChanged(0);
}

QSize ZScreenCapatureWidget::displaySize(int index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return QSize();
    // The launcher's display output of that position; without one Qt's screen tells the size
    const QRect output = ZMonitorManager::instance()->displayOutputAt(index).desktopRect();
    return output.isEmpty() ? screens.at(index)->geometry().size() : output.size();
}

QStringList ZScreenCapatureWidget::displayItems()
{
    QStringList items;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QSize size = displaySize(i);
        items << QStringLiteral("%1.%2(%3*%4%5)")
                     .arg(i + 1)
                     .arg(screens.at(i)->name())
                     .arg(size.width())
                     .arg(size.height())
                     .arg(screens.at(i) == QGuiApplication::primaryScreen() ? tr("-主屏") : QString());
    }
    return items;
}

void ZScreenCapatureWidget::onScreenChanged(int index)
{
    const QSize size = displaySize(index);
    m_region[0]->setText(QStringLiteral("0"));
    m_region[1]->setText(QStringLiteral("0"));
    m_region[2]->setText(QString::number(qMax(0, size.width())));
    m_region[3]->setText(QString::number(qMax(0, size.height())));
}

int ZScreenCapatureWidget::field(int index) const
{
    return m_region[index]->text().toInt();
}

void ZScreenCapatureWidget::onBtnCapatureClicked()
{
    const int index = m_screens->currentIndex();
    QScreen *screen = QGuiApplication::screens().value(index);
    // Without the hosting frame the settings could not be ended, without the display nothing shows
    if (!m_dialog || !screen)
        return;
    const QRect output = ZMonitorManager::instance()->displayOutputAt(index).desktopRect();
    const QRect display = output.isEmpty() ? screen->geometry() : output;
    auto *picker = new ZSelectScreenRegion(m_mode, m_guid);
    // The host adds or changes nothing now: the picker's result reopens the settings
    m_dialog->done(ZFrameDialog::Cancel);
    picker->setRegion(index, m_name->text(), QRect(field(0), field(1), field(2), field(3)), m_full->isChecked());
    picker->showOnScreen(display, screen);
}

void ZScreenCapatureWidget::setEditTarget(int mode, const QString &itemGuid)
{
    m_mode = mode;
    m_guid = itemGuid;
}

void ZScreenCapatureWidget::fromRecord(const st_ScreenShotMediaStru &record)
{
    m_record = record;
    m_name->setText(record.name);
    m_screens->setCurrentIndex(record.screenIndex);
    const QRect &r = record.captureRect;
    const int values[] = {r.left(), r.top(), r.width(), r.height()};
    for (int i = 0; i < 4; ++i)
        m_region[i]->setText(QString::number(values[i]));
    (record.fullScreen ? m_full : m_part)->setChecked(true);
}

st_ScreenShotMediaStru ZScreenCapatureWidget::toRecord() const
{
    m_record.fullScreen = m_full->isChecked();
    m_record.name = m_name->text().trimmed();
    if (m_record.name.isEmpty())
        m_record.name = ZScreenShotMediaItem::defaultName();
    m_record.screenIndex = qMax(0, m_screens->currentIndex());
    if (m_record.fullScreen) {
        const QSize size = displaySize(m_record.screenIndex);
        m_record.captureRect = QRect(0, 0, qMax(0, size.width()), qMax(0, size.height()));
    } else {
        m_record.captureRect = QRect(field(0), field(1), field(2), field(3));
    }
    return m_record;
}
