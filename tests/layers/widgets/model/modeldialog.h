#pragma once

// Planted: a dialog in the model
class ModelDialog : public QDialog
{
};

// Not a widget
class ModelRecord : public QObject, public BaseListModel
{
};
