#include "surfaces/dialogs/settings/zdisplayprogramset.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zfiledialogs.h"
#include "surfaces/dialogs/settings/zglobalsetdecodeset.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zdisplayprogramset {
const char ButtonStrip[] = ":/dialog/Resources/dialog/btn_dlianjie_dis_nor_hot_pre.png";

ZUILIB::ZToolButton *displayCheckBox(const char *name, const QString &text)
{
    auto *box = new ZUILIB::ZToolButton;
    box->setObjectName(QLatin1String(name));
    box->setText(text);
    ZUILIB::setCheckBoxStyle(box);
    box->setCheckable(true);
    return box;
}

ZUILIB::ZToolButton *displayButton(const char *name, const QString &text)
{
    auto *button = new ZUILIB::ZToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFixedSize(73, 23);
    ZUILIB::setButtonImageWithLayout(button, ZUILIB::sharedImage(QLatin1String(ButtonStrip)), {},
                                     [](QPainter &painter, const QString &caption) {
                                         painter.drawText(painter.viewport(), Qt::AlignCenter, caption);
                                     });
    return button;
}

QString displayKey(const char *name)
{
    return QLatin1String(name);
}
} // namespace zdisplayprogramset

using namespace zdisplayprogramset;

ZDisplayProgramSet::ZDisplayProgramSet(QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit)
    , m_adapter(new QComboBox)
    , m_path(new QLineEdit)
    , m_select(displayButton("btnSelect", tr("选择")))
    , m_clear(displayButton("btnClear", tr("清空缓存")))
    , m_autoStart(displayCheckBox("chkAutoStart", tr("开机自启动")))
    , m_hwDecode(displayCheckBox("chkEnableHWDecode", tr("开启硬解")))
    , m_demandWindow(displayCheckBox("chkShowDemandWindow", tr("启动时显示媒体点播窗口")))
{
    m_name->setObjectName(QStringLiteral("lineEdit_displayName"));
    m_adapter->setObjectName(QStringLiteral("cmbAdapter"));
    m_path->setObjectName(QStringLiteral("lineEditPath"));
    m_path->setReadOnly(true);
    auto *group = new QGroupBox(tr("程序"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("设备名称")), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("适配器名")), 1, 0);
    grid->addWidget(m_adapter, 1, 1);
    auto *note = new QLabel(tr("修改后请重启软件"));
    note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    grid->addWidget(note, 1, 2, 1, 2);
    grid->addWidget(new QLabel(tr("缓存路径")), 2, 0);
    grid->addWidget(m_path, 2, 1);
    grid->addWidget(m_select, 2, 2);
    grid->addWidget(m_clear, 2, 3);
    grid->addWidget(m_autoStart, 3, 0, 1, 4);
    grid->addWidget(m_hwDecode, 4, 0, 1, 4);
    grid->addWidget(m_demandWindow, 5, 0, 1, 4);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);

    connect(m_select, &QAbstractButton::clicked, this, &ZDisplayProgramSet::onSelectFolder);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { clearMediaCache(m_path->text()); });
    ZGlobalSetDecodeSet::fillAdapters(m_adapter);
    ZConfiger *config = ZConfiger::instance();
    m_autoStart->setChecked(config->getConfigBool(displayKey("AutoRun")));
    m_hwDecode->setChecked(config->getConfigBool(displayKey("HWDecode")));
    m_path->setText(config->getConfigString(displayKey("CachePath")));
    m_name->setText(config->getConfigString(displayKey("EquipmentName")));
    m_demandWindow->hide();
    m_demandWindow->setChecked(config->getConfigBool(displayKey("AioDemandWindowAutoShow")));
}

void ZDisplayProgramSet::onSelectFolder()
{
    const QString start = ZConfiger::instance()->getConfigString(displayKey("CachePath"));
    const QString folder = ZFileDialogs::existingDirectory(this, tr("选择文件夹"), start,
                                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        m_path->setText(folder);
}

int ZDisplayProgramSet::clearMediaCache(const QString &folder)
{
    // An empty or relative folder would name a place below the working folder
    if (folder.trimmed().isEmpty() || QDir::isRelativePath(folder))
        return 0;
    const QDir cache(folder + QStringLiteral("/mediaCache"));
    if (!cache.exists())
        return 0;
    int deleted = 0;
    for (const QFileInfo &file : cache.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString path = file.absoluteFilePath();
        if (path.contains(QLatin1String("MD5")) || !file.exists())
            continue;
        if (QFile::remove(path))
            ++deleted;
    }
    return deleted;
}

void ZDisplayProgramSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    if (m_autoStart->isChecked() != config->getConfigBool(displayKey("AutoRun")))
        settings.insert(displayKey("AutoRun"), m_autoStart->isChecked());
    const QString name = m_name->text().trimmed();
    if (name != config->getConfigString(displayKey("EquipmentName")))
        settings.insert(displayKey("EquipmentName"), name);
    if (m_hwDecode->isChecked() != config->getConfigBool(displayKey("HWDecode")))
        settings.insert(displayKey("HWDecode"), m_hwDecode->isChecked());
    if (m_adapter->currentIndex() != config->getConfigInt(displayKey("Adapter")))
        settings.insert(displayKey("Adapter"), m_adapter->currentIndex());
    const QString path = QString(m_path->text()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path != config->getConfigString(displayKey("CachePath")))
        settings.insert(displayKey("CachePath"), path);
    // Kept on this host only
    if (m_demandWindow->isChecked() != config->getConfigBool(displayKey("AioDemandWindowAutoShow")))
        config->setConfigValue(displayKey("AioDemandWindowAutoShow"), m_demandWindow->isChecked());
}
