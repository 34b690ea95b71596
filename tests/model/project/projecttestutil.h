#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/core/zmsgengine.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace projecttest {

// The ordinary program with no backup, no black output, no mute, and questions answered.
inline void plainProgramSettings(ZConfiger *config)
{
    for (const char *key : {"AutoBackup", "Unattended", "RT_BlackOutput", "Mute"})
        config->setConfigValue(QLatin1String(key), false);
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Vox"));
}

// Answers every tip box that comes up while it lives: records "title|text" and presses the next
// queued button (Ok, or the box's own default when the queue is empty and Ok is absent).
class TipAnswerer
{
public:
    explicit TipAnswerer(QList<ZFrameDialog::StandardButton> answers = {})
        : queue(answers)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    QStringList seen;
    // Per box: its buttons ("Yes,No"), then "|" and the default button (none: empty).
    QStringList shapes;
    QList<ZFrameDialog::StandardButton> queue;
    // Runs on a modal dialog that holds no tip box (other frame dialogs).
    std::function<void(QDialog *)> onOtherDialog;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        auto *box = dialog->findChild<ZTipDlg *>();
        if (!box) {
            if (onOtherDialog)
                onOtherDialog(dialog);
            return;
        }
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        QStringList row;
        for (QAbstractButton *button : box->buttonRow())
            row << nameOf(ZFrameDialog::standardButton(button));
        QAbstractButton *byDefault = box->defaultButtonValue();
        shapes << row.join(QLatin1Char(',')) + QLatin1Char('|')
                      + (byDefault ? nameOf(ZFrameDialog::standardButton(byDefault)) : QString());
        const ZFrameDialog::StandardButton which = queue.isEmpty() ? ZFrameDialog::Ok : queue.takeFirst();
        for (QAbstractButton *button : box->buttonRow()) {
            if (ZFrameDialog::standardButton(button) == which) {
                button->click();
                return;
            }
        }
        dialog->reject();
    }

    static QString nameOf(ZFrameDialog::StandardButton button)
    {
        switch (button) {
        case ZFrameDialog::Ok:
            return QStringLiteral("Ok");
        case ZFrameDialog::Yes:
            return QStringLiteral("Yes");
        case ZFrameDialog::No:
            return QStringLiteral("No");
        case ZFrameDialog::Close:
            return QStringLiteral("Close");
        case ZFrameDialog::Cancel:
            return QStringLiteral("Cancel");
        default:
            return QString::number(int(button));
        }
    }

    QTimer timer;
};

// Records the messages of the ids it subscribed to, in arrival order, with the texts of the
// project's close messages and the bytes of a scheduled open (empty for the others).
class MessageLog : public QObject
{
public:
    explicit MessageLog(const QList<int> &ids)
    {
        for (int id : ids)
            ZMsgEngine::instance()->subscribe(this, id);
    }
    ~MessageLog() override { ZMsgEngine::instance()->removeReceiver(this); }

    QList<int> ids;
    QStringList texts;
    QList<QByteArray> bytes;

protected:
    void customEvent(QEvent *event) override
    {
        ids << int(event->type());
        texts << zmsg::read<ZMsg::ProjectClosed>(event).value_or(
            zmsg::read<ZMsg::ProjectCloseDone>(event).value_or(QString()));
        bytes << zmsg::read<ZMsg::OpenScheduledPreplan>(event).value_or(QByteArray());
    }
};

inline ZDataPack childOf(ZDataPack parent, const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    parent.appendChild(pack);
    return pack;
}

} // namespace projecttest
