#include "surfaces/dialogs/settings/zprojectnamedialog.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>

#include "base/core/zfileinimanager.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/widgets/zfiledialogs.h"

ZProjectNameDialog::ZProjectNameDialog()
    : m_name(new QLineEdit(this))
    , m_folder(new QLineEdit(this))
    , m_width(new QLineEdit(this))
    , m_height(new QLineEdit(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    grid->addWidget(new QLabel(tr("工程名称:"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(tr("存储路径:"), this), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    auto *select = new QPushButton(tr("选择路径"), this);
    select->setObjectName(QStringLiteral("button_SelectPath"));
    // At least 60 wide, wider where the text needs it
    select->setStyleSheet(QStringLiteral("QPushButton#button_SelectPath{padding:4px 6px;}"));
    select->setMinimumWidth(60);
    grid->addWidget(select, 1, 2);
    m_name->setObjectName(QStringLiteral("lineEdit_ProjectName"));
    m_name->setFixedWidth(200);
    m_name->setMaxLength(32);
    // None of the characters a file name cannot hold on any host of the group
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^\\\\/:*?\"<>|]{0,32}$")), m_name));
    m_name->setToolTip(tr("文件名称不能包含特殊字符") + QStringLiteral("\\/:*?\"<>|"));
    m_folder->setObjectName(QStringLiteral("lineEdit_ProjectPath"));
    m_folder->setFixedWidth(200);
    connect(select, &QPushButton::clicked, this, &ZProjectNameDialog::openPath);

    // The screen size: kept with the dialog, the row itself hidden
    auto *sizeRow = new QFrame(this);
    sizeRow->setObjectName(QStringLiteral("frame"));
    auto *sizes = new QHBoxLayout(sizeRow);
    sizes->setContentsMargins(0, 0, 0, 0);
    auto *digits = new QIntValidator(0, 9999, this);
    m_width->setObjectName(QStringLiteral("lineEdit_width"));
    m_height->setObjectName(QStringLiteral("lineEdit_height"));
    sizes->addWidget(new QLabel(tr("屏幕尺寸："), sizeRow));
    for (QLineEdit *entry : {m_width, m_height}) {
        entry->setParent(sizeRow);
        entry->setFixedSize(60, 20);
        entry->setValidator(digits);
        sizes->addWidget(entry);
        if (entry == m_width)
            sizes->addWidget(new QLabel(QStringLiteral("*"), sizeRow));
    }
    grid->addWidget(sizeRow, 2, 0, 1, 3);
    m_width->setText(QStringLiteral("1920"));
    m_height->setText(QStringLiteral("1080"));
    connect(m_width, &QLineEdit::textChanged, this, &ZProjectNameDialog::on_lineEdit_width_textChanged);
    connect(m_height, &QLineEdit::textChanged, this, &ZProjectNameDialog::on_lineEdit_height_textChanged);
    sizeRow->hide();

    const QDateTime now = QDateTime::currentDateTime();
    m_name->setText(tr("工程-") + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-')
                    + now.toString(QStringLiteral("hh-mm-ss")));
    QString folder = ZFileIniManager::getValue(QLatin1String(ZUserKey::ProjectPath)).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    m_folder->setText(folder);
    m_folder->setCursorPosition(0);
    // The frame takes the fields' size, not a default widget's
    resize(sizeHint());
}

void ZProjectNameDialog::openPath()
{
    const QString chosen = ZFileDialogs::existingDirectory(this, tr(" 请选择文件夹"), m_folder->text());
    if (chosen.isEmpty())
        return;
    m_folder->setText(chosen);
    m_folder->setCursorPosition(0);
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), chosen);
}

void ZProjectNameDialog::on_lineEdit_width_textChanged(const QString &text)
{
    const int width = text.toInt();
    if (width <= 3840)
        m_rememberedWidth = width;
    else
        m_width->setText(QString::number(m_rememberedWidth));
}

void ZProjectNameDialog::on_lineEdit_height_textChanged(const QString &text)
{
    const int height = text.toInt();
    if (height <= 2160)
        m_rememberedHeight = height;
    else
        m_height->setText(QString::number(m_rememberedHeight));
}

bool ZProjectNameDialog::onOk()
{
    const QString title = tr("新建工程");
    if (m_name->text().trimmed().isEmpty()) {
        ZTipDlg::warning(this, title, tr("工程名不能为空."), ZFrameDialog::Ok);
        m_name->setFocus();
        return false;
    }
    if (m_folder->text().trimmed().isEmpty()) {
        ZTipDlg::warning(this, title, tr("工程路径不能为空."), ZFrameDialog::Ok);
        m_folder->setFocus();
        return false;
    }
    if (m_width->text().toInt() == 0 || m_height->text().toInt() == 0) {
        ZTipDlg::warning(this, title, tr("屏幕宽高不能为0"), ZFrameDialog::Ok);
        return false;
    }
    m_canvas = QSize(m_rememberedWidth, m_rememberedHeight);
    return true;
}

void ZProjectNameDialog::getParam(void *result)
{
    auto *texts = static_cast<QStringList *>(result);
    if (!texts)
        return;
    const QString name = m_name->text().trimmed();
    const QString file = (name.isEmpty() ? QStringLiteral("Zprogram") : name) + QStringLiteral(".Vox");
    const QString folder = m_folder->text();
    // One "/" joins them: a backslash would be part of a file name here
    *texts = QStringList{folder, file, folder + QLatin1Char('/') + file};
}
