#pragma once

// A widget of the tree, low enough for everyone
class BasePanel : public QFrame
{
};

// Not a widget: a model of a list
class BaseListModel : public QAbstractListModel
{
};
