#include "surfaces/timeline/effects/zeffectpaneform.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>

#include "base/toolkit/uilib/ztoolbutton.h"

void ZEffectPaneForm::setupUi(QWidget *form, QObject *owner)
{
    form->setObjectName(QStringLiteral("ZEffectPane"));
    form->setWindowTitle(QCoreApplication::translate("ZEffectPane", "Form"));
    form->resize(182, 87);
    form->setMinimumSize(0, 25);
    topPane = new QWidget(form);
    topPane->setObjectName(QStringLiteral("topPane"));
    topPane->setGeometry(0, 0, 181, 25);
    topPane->setMinimumHeight(25);
    auto *row = new QHBoxLayout(topPane);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(10);
    row->setContentsMargins(10, 0, 10, 0);
    indent = new QLabel(topPane);
    indent->setObjectName(QStringLiteral("indent"));
    indent->setFixedWidth(35);
    extend = new ZUILIB::ZToolButton(topPane);
    extend->setObjectName(QStringLiteral("extend"));
    extend->setFixedSize(14, 14);
    const QString style = QStringLiteral("font: 12px \"微软雅黑\";\ncolor: #bbbbbb;");
    name = new QLabel(QCoreApplication::translate("ZEffectPane", "name"), topPane);
    name->setObjectName(QStringLiteral("name"));
    name->setStyleSheet(style);
    value = new QLabel(QCoreApplication::translate("ZEffectPane", "value"), topPane);
    value->setObjectName(QStringLiteral("value"));
    value->setStyleSheet(style);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setting = new ZUILIB::ZToolButton(topPane);
    setting->setObjectName(QStringLiteral("setting"));
    setting->setFixedSize(14, 14);
    row->addWidget(indent);
    row->addWidget(extend);
    row->addWidget(name);
    row->addWidget(value, 1);
    row->addWidget(setting);
    if (owner)
        QMetaObject::connectSlotsByName(owner);
}
