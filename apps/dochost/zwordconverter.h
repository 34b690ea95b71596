#pragma once

#include "zofficeconverterbase.h"

// Mode 0: every page of a text document as "1.png", "2.png", ... in the output folder, at 96
// pixels per inch ((points x 4) / 3), then an empty "done.txt". The office suite turns the
// document into PDF first; success is reported right after "1.png", so the item shows the first
// page while the others are still made.
class ZWordConverter : public ZOfficeConverterBase
{
    Q_OBJECT

public:
    using ZOfficeConverterBase::ZOfficeConverterBase;

    // True once every page was written and "done.txt" exists. Failures are reported with their
    // texts; a page that cannot be saved stops the conversion (before page 1 with the failure
    // "获取Word单页失败!", after it without "done.txt").
    bool convert() override;
};
