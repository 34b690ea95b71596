#include "surfaces/kiosk/zdemandwidgets.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediamanager.h"

namespace {
ZDemandChoosers::Chooser &openChooser()
{
    static ZDemandChoosers::Chooser chooser;
    return chooser;
}

ZDemandChoosers::Chooser &saveChooser()
{
    static ZDemandChoosers::Chooser chooser;
    return chooser;
}

// The pickers' remembered places: the desktop at first, then the file picked last
QString &lastVideo()
{
    static QString path = ZDemandChoosers::desktopFolder();
    return path;
}

QString &lastCover()
{
    static QString path = ZDemandChoosers::desktopFolder();
    return path;
}

QPushButton *sizedButton(const QString &name, const QString &text, int width, int height, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    return button;
}

QLineEdit *pathField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedSize(424, 40);
    edit->setReadOnly(true);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}
} // namespace

void ZDemandChoosers::setOpenChooser(const Chooser &chooser)
{
    openChooser() = chooser;
}

void ZDemandChoosers::setSaveChooser(const Chooser &chooser)
{
    saveChooser() = chooser;
}

QString ZDemandChoosers::openFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    if (openChooser())
        return openChooser()(parent, caption, start, filter);
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString ZDemandChoosers::saveFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    if (saveChooser())
        return saveChooser()(parent, caption, start, filter);
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString ZDemandChoosers::desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void ZDemandChoosers::applyKioskStyle(QWidget *widget)
{
    QFile file(QStringLiteral(":/Zorvane/Resources/qss_dlg_aio_demand_config.qss"));
    if (widget && file.open(QIODevice::ReadOnly))
        widget->setStyleSheet(QString::fromUtf8(file.readAll()));
}

QStringList ZDemandChoosers::videoExtensions()
{
    return ZMediaManager::extensionsOfType(1);
}

ZDemandAddFileFrm::ZDemandAddFileFrm(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZDemandAddFileFrm"));
    resize(654, 229);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(43);
    auto *videoLabel = new QLabel(tr("视频："), this);
    videoLabel->setObjectName(QStringLiteral("label"));
    edtMediaPath = pathField(QStringLiteral("edtMediaPath"), this);
    btnMediaBrowse = sizedButton(QStringLiteral("btnMediaBrowse"), tr("选择"), 128, 42, this);
    auto *coverLabel = new QLabel(tr("封面："), this);
    coverLabel->setObjectName(QStringLiteral("label_2"));
    edtThumbPath = pathField(QStringLiteral("edtThumbPath"), this);
    btnThumbBrowse = sizedButton(QStringLiteral("btnThumbBrowse"), tr("选择"), 128, 42, this);
    grid->addWidget(videoLabel, 0, 0);
    grid->addWidget(edtMediaPath, 0, 1);
    grid->addWidget(btnMediaBrowse, 0, 2);
    grid->addWidget(coverLabel, 1, 0);
    grid->addWidget(edtThumbPath, 1, 1);
    grid->addWidget(btnThumbBrowse, 1, 2);

    lblTips = new QLabel(tr("视频和封面均不允许为空"), this);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setFixedHeight(20);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *tipsRow = new QHBoxLayout;
    tipsRow->setContentsMargins(83, 15, 0, 15);
    tipsRow->addWidget(lblTips);

    btnOK = sizedButton(QStringLiteral("btnOK"), tr("确定"), 128, 46, this);
    btnCancel = sizedButton(QStringLiteral("btnCancel"), tr("取消"), 128, 46, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(tipsRow);
    layout->addLayout(buttons);

    ZDemandChoosers::applyKioskStyle(this);
    lblTips->hide();
    connect(btnMediaBrowse, &QPushButton::clicked, this, &ZDemandAddFileFrm::onMediaBrowse);
    connect(btnThumbBrowse, &QPushButton::clicked, this, &ZDemandAddFileFrm::onThumbBrowse);
    connect(btnOK, &QPushButton::clicked, this, &ZDemandAddFileFrm::onConfirm);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (ZFrameDialog *frame = frameDialog())
            frame->reject();
    });
}

QString ZDemandAddFileFrm::videoFilter()
{
    QString filter = tr("视频 (");
    for (const QString &extension : ZDemandChoosers::videoExtensions())
        filter += QStringLiteral("*.") + extension + QLatin1Char(' ');
    return filter + QLatin1Char(')');
}

void ZDemandAddFileFrm::onMediaBrowse()
{
    const QString path = ZDemandChoosers::openFile(this, tr("请选择视频文件"), lastVideo(), videoFilter());
    if (path.isEmpty())
        return;
    lastVideo() = path;
    edtMediaPath->setText(path);
}

void ZDemandAddFileFrm::onThumbBrowse()
{
    const QString path = ZDemandChoosers::openFile(this, tr("请选择封面文件"), lastCover(),
                                                   QStringLiteral("*.png *.jpg *.bmp"));
    if (path.isEmpty())
        return;
    lastCover() = path;
    edtThumbPath->setText(path);
}

void ZDemandAddFileFrm::onConfirm()
{
    if (edtMediaPath->text().trimmed().isEmpty() || edtThumbPath->text().trimmed().isEmpty()) {
        lblTips->show();
        return;
    }
    if (ZFrameDialog *frame = frameDialog())
        frame->accept();
}

ZDemandDataHandleButton::ZDemandDataHandleButton(QWidget *parent) : QFrame(parent)
{
    resize(167, 42);
    setStyleSheet(QStringLiteral("QFrame#frame {\n  border: 1px solid transparent;\n}"));
    setContextMenuPolicy(Qt::NoContextMenu);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    lblName = new QLabel(frame);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->hide();
    btnReduce = new QPushButton(frame);
    btnReduce->setObjectName(QStringLiteral("btnReduce"));
    btnReduce->setFixedSize(40, 40);
    edtValue = new QLineEdit(frame);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setAlignment(Qt::AlignCenter);
    edtValue->setMinimumSize(79, 40);
    edtValue->setMaximumSize(157, 40);
    edtValue->setContextMenuPolicy(Qt::NoContextMenu);
    btnIncrese = new QPushButton(frame);
    btnIncrese->setObjectName(QStringLiteral("btnIncrese"));
    btnIncrese->setFixedSize(40, 40);
    row->addWidget(lblName);
    row->addWidget(btnReduce);
    row->addWidget(edtValue);
    row->addWidget(btnIncrese);
    connect(btnReduce, &QPushButton::clicked, this, [this] { step(-1); });
    connect(btnIncrese, &QPushButton::clicked, this, [this] { step(1); });
    connect(edtValue, &QLineEdit::textChanged, this, &ZDemandDataHandleButton::onTextChanged);
    connect(edtValue, &QLineEdit::editingFinished, this, &ZDemandDataHandleButton::onEditingFinished);
}

void ZDemandDataHandleButton::setName(const QString &text)
{
    lblName->setText(text);
    lblName->show();
}

void ZDemandDataHandleButton::setValidator(const QString &pattern)
{
    edtValue->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edtValue));
}

void ZDemandDataHandleButton::setRange(int low, int high)
{
    minimum = low;
    maximum = high;
    hasRange = true;
}

void ZDemandDataHandleButton::setSuffix(const QString &text)
{
    suffix = text;
}

void ZDemandDataHandleButton::setValue(int number)
{
    edtValue->setText(QString::number(number) + suffix);
}

int ZDemandDataHandleButton::value() const
{
    QString text = edtValue->text();
    if (!suffix.isEmpty() && text.endsWith(suffix, Qt::CaseInsensitive))
        text.chop(suffix.size());
    return text.toInt();
}

void ZDemandDataHandleButton::step(int delta)
{
    setValue(value() + delta);
}

void ZDemandDataHandleButton::onTextChanged()
{
    const int number = value();
    if (!hasRange) {
        emit sigValueChanged(number);
        return;
    }
    btnReduce->setEnabled(number > minimum);
    btnIncrese->setEnabled(number < maximum);
    if (number >= minimum && number <= maximum)
        emit sigValueChanged(number);
}

void ZDemandDataHandleButton::onEditingFinished()
{
    const QString text = QString::number(value()) + suffix;
    if (edtValue->text() != text)
        edtValue->setText(text);
}

ZDemandDataFileHandleFrame::ZDemandDataFileHandleFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ZDemandDataHandleFrame"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    btnEdit = new QPushButton(this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setFixedSize(52, 52);
    btnDel = new QPushButton(this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setFixedSize(52, 52);
    line->addStretch();
    line->addWidget(btnEdit);
    line->addSpacing(10);
    line->addWidget(btnDel);
    line->addStretch();
    connect(btnEdit, &QPushButton::clicked, this, [this] { emit sigModify(row); });
    connect(btnDel, &QPushButton::clicked, this, [this] { emit sigDelete(row); });
}

ZDemandDataFileThumbFrame::ZDemandDataFileThumbFrame(const QString &coverPath, const QSize &size, QWidget *parent)
    : QFrame(parent), path(coverPath)
{
    setObjectName(QStringLiteral("ZDemandDataFileThumbFrame"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lblThumb = new QLabel(this);
    lblThumb->setObjectName(QStringLiteral("lblThumb"));
    lblThumb->setFixedSize(size);
    row->addStretch();
    row->addWidget(lblThumb);
    row->addStretch();
}

void ZDemandDataFileThumbFrame::setImage(const QImage &image)
{
    if (image.isNull()) {
        lblThumb->setStyleSheet(QStringLiteral(".QLabel{background-color: #b46764;}"));
        return;
    }
    lblThumb->setPixmap(QPixmap::fromImage(
        image.scaled(lblThumb->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

ZDemandDataLayoutThumbFrame::ZDemandDataLayoutThumbFrame(const QString &coverPath, const QSize &size, QWidget *parent)
    : QFrame(parent), path(coverPath)
{
    setObjectName(QStringLiteral("ZDemandDataLayoutThumbFrame"));
    setFixedSize(size);
}

void ZDemandDataLayoutThumbFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    if (image.isNull()) {
        painter.fillRect(area, QColor(path.isEmpty() ? QStringLiteral("#2a2a2b") : QStringLiteral("#b46764")));
    } else {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
    }
    if (selected) {
        QPainterPath ring;
        ring.addRect(area);
        QPainterPath inner;
        inner.addRect(area.adjusted(4, 4, -4, -4));
        painter.fillPath(ring.subtracted(inner), QColor(QStringLiteral("#86aca6")));
    }
}
