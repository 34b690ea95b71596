#pragma once
// A question box made from a class made from the frame
class ZAskBox final : public ZTipDlg
{
};
