#include "base/common/zcapturecontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zcapturecontrols {
// Bounds a driver's answers before anything is built from them
constexpr int MaxControls = 256;
constexpr int MaxMenuEntries = 64;

class Node
{
public:
    explicit Node(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~Node()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString text(const __u8 *chars, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(chars), int(strnlen(reinterpret_cast<const char *>(chars), size)));
}
} // namespace zcapturecontrols

QList<ZCaptureControl> readCaptureControls(const QString &node, bool *opened)
{
    using namespace zcapturecontrols;
    QList<ZCaptureControl> controls;
    const Node device(node);
    if (opened)
        *opened = device.isOpen();
    if (!device.isOpen())
        return controls;
    v4l2_queryctrl query;
    std::memset(&query, 0, sizeof query);
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (controls.size() < MaxControls && ::ioctl(device.fd(), VIDIOC_QUERYCTRL, &query) == 0) {
        const quint32 id = query.id;
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
        if (query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE))
            continue;
        ZCaptureControl control;
        control.id = id;
        control.name = text(query.name, sizeof query.name);
        control.minimum = query.minimum;
        control.maximum = query.maximum;
        control.step = query.step > 0 ? query.step : 1;
        control.defaultValue = query.default_value;
        switch (query.type) {
        case V4L2_CTRL_TYPE_INTEGER:
            control.kind = ZCaptureControl::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            control.kind = ZCaptureControl::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
            control.kind = ZCaptureControl::Menu;
            for (int index = query.minimum; index <= query.maximum && control.entries.size() < MaxMenuEntries; ++index) {
                v4l2_querymenu menu;
                std::memset(&menu, 0, sizeof menu);
                menu.id = id;
                menu.index = quint32(index);
                control.entries << (::ioctl(device.fd(), VIDIOC_QUERYMENU, &menu) == 0 ? text(menu.name, sizeof menu.name)
                                                                                       : QString());
            }
            break;
        case V4L2_CTRL_TYPE_BUTTON:
            control.kind = ZCaptureControl::Button;
            break;
        default:
            // Classes, strings and 64-bit settings have no row
            continue;
        }
        if (control.kind != ZCaptureControl::Button) {
            v4l2_control current{id, 0};
            control.value = ::ioctl(device.fd(), VIDIOC_G_CTRL, &current) == 0 ? current.value : control.defaultValue;
        }
        controls << control;
    }
    return controls;
}

bool writeCaptureControl(const QString &node, quint32 id, int value)
{
    const zcapturecontrols::Node device(node);
    if (!device.isOpen())
        return false;
    v4l2_control control{id, value};
    return ::ioctl(device.fd(), VIDIOC_S_CTRL, &control) == 0;
}

ZCaptureControlsDialog::ZCaptureControlsDialog(const QString &caption, const QList<ZCaptureControl> &controls,
                                               Writer writer, QWidget *parent)
    : QDialog(parent), m_controls(controls), m_writer(std::move(writer))
{
    setObjectName(QStringLiteral("ZCaptureControlsDialog"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    for (int row = 0; row < m_controls.size(); ++row) {
        const ZCaptureControl &control = m_controls.at(row);
        const QString name = QStringLiteral("control_%1").arg(control.id);
        switch (control.kind) {
        case ZCaptureControl::Integer: {
            auto *line = new QWidget(this);
            auto *box = new QHBoxLayout(line);
            box->setContentsMargins(0, 0, 0, 0);
            auto *slider = new QSlider(Qt::Horizontal, line);
            slider->setObjectName(name);
            slider->setRange(control.minimum, control.maximum);
            slider->setSingleStep(control.step);
            slider->setPageStep(qMax(control.step, (control.maximum - control.minimum) / 10));
            slider->setValue(control.value);
            auto *shown = new QLabel(QString::number(control.value), line);
            shown->setMinimumWidth(40);
            box->addWidget(slider);
            box->addWidget(shown);
            connect(slider, &QSlider::valueChanged, this, [this, row](int value) { write(row, value); });
            m_showers << [slider, shown](int value) {
                const QSignalBlocker blocker(slider);
                slider->setValue(value);
                shown->setNum(value);
            };
            form->addRow(control.name, line);
            break;
        }
        case ZCaptureControl::Boolean: {
            auto *check = new QCheckBox(this);
            check->setObjectName(name);
            check->setChecked(control.value != 0);
            connect(check, &QCheckBox::toggled, this, [this, row](bool on) { write(row, on ? 1 : 0); });
            m_showers << [check](int value) {
                const QSignalBlocker blocker(check);
                check->setChecked(value != 0);
            };
            form->addRow(control.name, check);
            break;
        }
        case ZCaptureControl::Menu: {
            auto *list = new QComboBox(this);
            list->setObjectName(name);
            for (int i = 0; i < control.entries.size(); ++i)
                if (!control.entries.at(i).isEmpty())
                    list->addItem(control.entries.at(i), control.minimum + i);
            list->setCurrentIndex(list->findData(control.value));
            connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, row, list](int index) { write(row, list->itemData(index).toInt()); });
            m_showers << [list](int value) {
                const QSignalBlocker blocker(list);
                list->setCurrentIndex(list->findData(value));
            };
            form->addRow(control.name, list);
            break;
        }
        case ZCaptureControl::Button: {
            auto *button = new QPushButton(control.name, this);
            button->setObjectName(name);
            connect(button, &QPushButton::clicked, this, [this, row] { write(row, 0); });
            m_showers << [](int) {};
            form->addRow(QString(), button);
            break;
        }
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *defaults = buttons->addButton(tr("恢复默认"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    connect(defaults, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_controls.size(); ++row)
            if (m_controls.at(row).kind != ZCaptureControl::Button)
                write(row, m_controls.at(row).defaultValue);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int ZCaptureControlsDialog::value(quint32 id) const
{
    for (const ZCaptureControl &control : m_controls)
        if (control.id == id)
            return control.value;
    return 0;
}

void ZCaptureControlsDialog::write(int row, int value)
{
    ZCaptureControl &control = m_controls[row];
    if (control.kind != ZCaptureControl::Button && control.value == value)
        return;
    // A refused value keeps the one the device holds
    if (m_writer && m_writer(control.id, value) && control.kind != ZCaptureControl::Button)
        control.value = value;
    m_showers.at(row)(control.value);
}
