#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/widgets/zfiledialogs.h"

namespace zsoframesmediaitemdialog {
// Empty text when the folder holds pictures, else why it is refused.
QString refusal(const QString &folder)
{
    if (folder.isEmpty())
        return QObject::tr("路径不能为空");
    const QDir dir(folder);
    if (!dir.exists())
        return QObject::tr("路径不存在或者路径非目录");
    QStringList filters;
    for (const QString &extension : ZMediaManager::extensionsOfType(4))
        filters << QStringLiteral("*.") + extension;
    if (dir.entryList(filters, QDir::Files).isEmpty())
        return QObject::tr("目录中没有图片资源");
    return {};
}
} // namespace zsoframesmediaitemdialog

void ZSOFramesMediaItem::folderDialog(const QString &title, const QString &folder, int fps,
                                      const std::function<void(const QString &, int)> &callback)
{
    auto *content = new QWidget;
    content->setFixedSize(360, 60);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *folderLabel = new QLabel(tr("文件夹:"), content);
    folderLabel->setFixedWidth(60);
    auto *path = new QLineEdit(folder, content);
    path->setObjectName(QStringLiteral("lineEdit_folder"));
    auto *choose = new QPushButton(tr("选择文件"), content);
    choose->setFixedWidth(72);
    choose->setStyleSheet(QStringLiteral("background-color : rgb(102, 102, 102)"));
    auto *rateLabel = new QLabel(tr("帧率:"), content);
    rateLabel->setFixedWidth(60);
    auto *rate = new QSpinBox(content);
    rate->setObjectName(QStringLiteral("spinBox_fps"));
    rate->setRange(1, 60);
    rate->setValue(fps);
    auto *spacer = new QLabel(content);
    spacer->setFixedWidth(72);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(path, 0, 1);
    grid->addWidget(choose, 0, 2);
    grid->addWidget(rateLabel, 1, 0);
    grid->addWidget(rate, 1, 1);
    grid->addWidget(spacer, 1, 2);
    QObject::connect(choose, &QPushButton::clicked, content, [content, path] {
        const QString chosen = ZFileDialogs::existingDirectory(content, tr("选择目录"), path->text(),
                                                               QFileDialog::ShowDirsOnly, ZFileDialogs::Fallback::Videos);
        if (!chosen.isEmpty())
            path->setText(chosen);
    });

    ZFrameDialog dialog(title, content, QApplication::activeWindow(),
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::Ok,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 10, 20, 10));
    dialog.setStandardGuardian([content, path](ZFrameDialog::StandardButton which) {
        if (which != ZFrameDialog::Ok)
            return false;
        const QString refused = zsoframesmediaitemdialog::refusal(path->text());
        if (refused.isEmpty())
            return false;
        ZTipDlg::information(content, tr("提示"), refused);
        return true;
    });
    if (execFrameFor(dialog, nullptr) == ZFrameDialog::Ok && callback)
        callback(path->text(), rate->value());
}
