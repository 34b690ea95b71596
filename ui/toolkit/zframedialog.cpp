#include "zframedialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int ZFrameDialog::getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                                const std::function<bool()> &check)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    if (input)
        layout->addWidget(input);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    int result = QDialogButtonBox::Cancel;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&]() {
        if (check && check())
            return;
        result = QDialogButtonBox::Ok;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
    if (input) {
        layout->removeWidget(input);
        input->setParent(nullptr);
    }
    return result;
}
