// Planted: a widget class in a source file of the drivers, through a widget of the tree
class DevicePage final : public BasePanel
{
};
