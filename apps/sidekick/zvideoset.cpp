#include "zvideoset.h"

#include "zexplorer.h"
#include "base/common/widgets/zfiledialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QDir>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
struct FieldRange
{
    int low;
    int high;
    const char *fallback;
};

QLabel *caption(const QString &text, QWidget *parent, int width = 66)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(width, 22);
    return label;
}

QLineEdit *numberEdit(const char *name, int width, int low, int high, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignCenter);
    edit->setValidator(new QIntValidator(low, high, edit));
    return edit;
}

// Raises an odd positive value to the next even one.
int evenSize(int value)
{
    return (value > 0 && value % 2 == 1) ? value + 1 : value;
}
} // namespace

QComboBox *ZVideoSet::makeCombo(const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setFixedSize(240, 22);
    combo->addItems(items);
    return combo;
}

ZVideoSet::ZVideoSet(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_param(std::make_shared<TransSingle>())
{
    setObjectName(QStringLiteral("ZVideoSet"));
    resize(585, 343);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(caption(tr("目标文件夹："), this, 91));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("lineEdit_Path"));
    m_path->setFixedSize(320, 22);
    m_path->setReadOnly(true);
    auto *pick = new QPushButton(tr("选择"), this);
    pick->setObjectName(QStringLiteral("btn_input"));
    pick->setFixedSize(64, 22);
    auto *open = new QPushButton(tr("打开"), this);
    open->setObjectName(QStringLiteral("btn_open"));
    open->setFixedSize(64, 22);
    pathRow->addWidget(m_path);
    pathRow->addWidget(pick);
    pathRow->addWidget(open);
    layout->addLayout(pathRow);

    auto *video = new QGroupBox(tr("视频"), this);
    video->setObjectName(QStringLiteral("groupBox"));
    auto *videoLayout = new QVBoxLayout(video);
    videoLayout->setContentsMargins(0, 15, 0, 15);
    videoLayout->setSpacing(9);
    auto row = [&](const QString &text, QWidget *control, QList<QWidget *> extra = {}) {
        auto *line = new QHBoxLayout;
        line->addWidget(caption(text, video));
        line->addWidget(control);
        for (QWidget *w : extra)
            line->addWidget(w);
        line->addStretch(1);
        videoLayout->addLayout(line);
    };
    m_encode = makeCombo("cmb_encode", {tr("自适应"), QStringLiteral("h264"), QStringLiteral("h265"), QStringLiteral("vp9")});
    m_quality = makeCombo("cmb_quality", {tr("低"), tr("中"), tr("高")});
    m_bitrateMode = makeCombo("cmb_bitrate", {tr("自适应"), tr("自定义")});
    m_bitrate = numberEdit("lineEdit_bitrate", 80, 256, 2048000, this);
    m_kbps = caption(QStringLiteral("Kbps"), this, 60);
    m_fps = makeCombo("cmb_fps", {tr("自适应"), QStringLiteral("24"), QStringLiteral("30"), QStringLiteral("60"), tr("自定义")});
    m_fpsEdit = numberEdit("lineEdit_fps", 64, 10, 60, this);
    QStringList sizes{tr("不变化")};
    for (const QSize &s : SidekickParams::commonResolutions())
        sizes << QStringLiteral("%1*%2").arg(s.width()).arg(s.height());
    sizes << tr("自定义");
    m_size = makeCombo("cmb_size", sizes);
    m_customSize = new QFrame(this);
    m_customSize->setObjectName(QStringLiteral("frame_9"));
    m_customSize->setMaximumWidth(1000);
    auto *sizeLayout = new QHBoxLayout(m_customSize);
    sizeLayout->setSpacing(2);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    m_width = numberEdit("lineEdit_width", 64, 100, 15360, m_customSize);
    m_height = numberEdit("lineEdit_height", 64, 100, 15360, m_customSize);
    QLabel *w = caption(tr("宽"), m_customSize, 30);
    QLabel *h = caption(tr("高"), m_customSize, 30);
    w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sizeLayout->addWidget(w);
    sizeLayout->addWidget(m_width);
    sizeLayout->addWidget(h);
    sizeLayout->addWidget(m_height);
    row(tr("编码："), m_encode);
    row(tr("质量："), m_quality);
    row(tr("码率："), m_bitrateMode, {m_bitrate, m_kbps});
    row(tr("帧率："), m_fps, {m_fpsEdit});
    row(tr("分辨率："), m_size, {m_customSize});
    layout->addWidget(video);

    auto *audio = new QGroupBox(tr("音频"), this);
    audio->setObjectName(QStringLiteral("groupBox_2"));
    auto *audioLayout = new QHBoxLayout(audio);
    m_audio = makeCombo("cmb_audio", {tr("保留音频"), tr("去掉音频")});
    audioLayout->addWidget(caption(tr("规则："), audio));
    audioLayout->addWidget(m_audio);
    audioLayout->addStretch(1);
    layout->addWidget(audio);

    m_bitrate->hide();
    m_kbps->hide();
    m_fpsEdit->hide();
    m_customSize->hide();

    connect(m_encode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0 && i <= 3)
            m_param->encode = i;
    });
    connect(m_quality, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { m_param->quality = i; });
    connect(m_bitrateMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        m_bitrate->setVisible(i == 1);
        m_kbps->setVisible(i == 1);
        m_param->autoBitrate = i == 0;
    });
    connect(m_fps, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        m_param->fpsIndex = i;
        m_fpsEdit->setVisible(i == 4);
        static const int rates[] = {0, 24, 30, 60};
        if (i >= 1 && i <= 3)
            m_param->fps = rates[i];
    });
    connect(m_size, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        m_param->sizeIndex = i;
        m_customSize->setVisible(i == SidekickParams::kCustomSizeIndex);
        const auto &table = SidekickParams::commonResolutions();
        if (i >= 1 && i <= table.size())
            m_param->size = table.at(i - 1);
    });
    connect(m_audio, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { m_param->keepAudio = i == 0; });
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString folder = ZFileDialogs::existingDirectory(
            this, tr("选择文件夹"), m_path->text(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        if (!folder.isEmpty()) {
            m_path->setText(folder);
            m_path->setToolTip(folder);
        }
    });
    connect(open, &QPushButton::clicked, this,
            [this] { Sidekick::showInExplorer(m_path->text(), false); });
    for (QLineEdit *edit : {m_bitrate, m_fpsEdit, m_width, m_height})
        edit->installEventFilter(this);
}

void ZVideoSet::setTransParam(const TransSinglePtr &record)
{
    m_param = std::make_shared<TransSingle>();
    m_param->copyParams(*record);
    const QString folder = QFileInfo(record->objPath).isDir() ? record->objPath : record->targetFolder();
    m_path->setText(folder);
    m_path->setToolTip(folder);
    m_path->setCursorPosition(0);
    const TransSingle loaded = *m_param;
    m_encode->setCurrentIndex(loaded.encode);
    m_bitrate->setVisible(!loaded.autoBitrate);
    m_kbps->setVisible(!loaded.autoBitrate);
    m_bitrateMode->setCurrentIndex(loaded.autoBitrate ? 0 : 1);
    m_param->autoBitrate = loaded.autoBitrate;
    m_bitrate->setText(QString::number(loaded.bitrate));
    m_fpsEdit->setText(QString::number(loaded.fps));
    m_fpsEdit->setVisible(loaded.fpsIndex == 4);
    m_fps->setCurrentIndex(loaded.fpsIndex);
    m_param->fpsIndex = loaded.fpsIndex;
    m_customSize->setVisible(loaded.sizeIndex == SidekickParams::kCustomSizeIndex);
    m_size->setCurrentIndex(loaded.sizeIndex);
    m_param->sizeIndex = loaded.sizeIndex;
    m_width->setText(QString::number(m_param->size.width()));
    m_height->setText(QString::number(m_param->size.height()));
    m_audio->setCurrentIndex(loaded.keepAudio ? 0 : 1);
    m_param->keepAudio = loaded.keepAudio;
    m_quality->setCurrentIndex(loaded.quality);
    m_param->quality = loaded.quality;
}

void ZVideoSet::repairField(QLineEdit *edit)
{
    static const QHash<QString, FieldRange> ranges{
        {QStringLiteral("lineEdit_bitrate"), {256, 2048000, "2048"}},
        {QStringLiteral("lineEdit_fps"), {10, 60, "30"}},
        {QStringLiteral("lineEdit_width"), {100, 15360, "1920"}},
        {QStringLiteral("lineEdit_height"), {100, 15360, "1080"}},
    };
    const auto it = ranges.constFind(edit->objectName());
    if (it == ranges.constEnd())
        return;
    const int value = edit->text().toInt();
    if (value < it->low || value > it->high)
        edit->setText(QLatin1String(it->fallback));
}

TransSinglePtr ZVideoSet::transParam()
{
    // Fields still holding a bad value (focus never left them) are repaired before they are read
    for (QLineEdit *edit : {m_bitrate, m_fpsEdit, m_width, m_height})
        repairField(edit);
    m_param->bitrate = m_bitrate->text().toInt();
    if (m_param->fpsIndex == 4)
        m_param->fps = m_fpsEdit->text().toInt();
    const int width = evenSize(m_width->text().toInt());
    const int height = evenSize(m_height->text().toInt());
    if (m_param->sizeIndex == SidekickParams::kCustomSizeIndex)
        m_param->size = QSize(width, height);
    m_param->objPath = m_path->text();
    return m_param;
}

bool ZVideoSet::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::FocusOut || event->type() == QEvent::Leave) && watched->inherits("QLineEdit"))
        repairField(static_cast<QLineEdit *>(watched));
    return ZDialogContentBase::eventFilter(watched, event);
}
