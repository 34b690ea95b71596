#pragma once

#include <QString>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/zmessages.h"

// Where the platform services reach parts of the application that are wired in at start-up:
// the message engine, the tip dialogs, the project manager and the update progress dialog.
// A hook that is not set falls back to the default named beside it.
class ZV_EXPORT ZServiceHooks
{
public:
    enum TipKind { InformationTip, WarningTip, QuestionTip };
    // Button values as QMessageBox names them
    enum TipButton { Ok = 0x00000400, Yes = 0x00004000, No = 0x00010000 };

    // Takes the ids send() would post, in place of the message engine (a test watching them).
    // Default: unset, send() posts.
    static inline std::function<void(int msgId)> sendMessage;
    // Shows a tip (question tips offer Yes and No) and returns the button pressed.
    // Default: a log line; questions are answered No, other tips Ok.
    static inline std::function<int(TipKind kind, const QString &title, const QString &text)> showTip;
    // Saves the open project; false when that failed. Default: nothing to save, true.
    static inline std::function<bool()> saveProject;
    // Closes the open project without asking the user. Default: nothing.
    static inline std::function<void()> closeProject;
    // Shows the download progress dialog of the online update. Default: nothing.
    static inline std::function<void()> showUpdateProgress;

    // Posts a signal message synchronously (to sendMessage when that is set)
    template <int Id>
    static void send()
    {
        static_assert(zmsg::isSignal<Id>, "send() posts signal messages only");
        if (sendMessage) {
            sendMessage(Id);
            return;
        }
        if (ZMsgEngine::instance())
            zmsg::post<Id>(nullptr, false);
    }
    static int tip(TipKind kind, const QString &title, const QString &text);
    static bool save();
    static void close();
    static void updateProgress();
    // Puts every hook back to its default.
    static void reset();
};
