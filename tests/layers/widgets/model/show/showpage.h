#pragma once

namespace Show {
// Planted: a widget through a class of the tree, over several lines
class ZV_EXPORT ShowPage
    : public QObject,
      public Holder<QMap<int, QString>>,
      public ::BasePanel
{
};
} // namespace Show
