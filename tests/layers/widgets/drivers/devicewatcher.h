#pragma once

// Not a widget: a watcher that only filters events
class DeviceWatcher : public QObject, public QAbstractNativeEventFilter
{
};

/* class CommentedOut : public QWidget { }; */
// class AlsoCommentedOut : public QWidget {
