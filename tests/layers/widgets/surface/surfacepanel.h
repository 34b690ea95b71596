#pragma once

// A widget where widgets live
class SurfacePanel : public QWidget
{
};
