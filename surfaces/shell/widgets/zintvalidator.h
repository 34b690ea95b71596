#pragma once

#include <QIntValidator>

#include "base/core/zglobal.h"

namespace ZUILIB {

// Integer validator of a fixed range: "" and "-" are intermediate, a base-10 integer within the
// range is acceptable, everything else (also numbers outside the range) is invalid. GUI thread.
class ZV_EXPORT ZIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    explicit ZIntValidator(QObject *parent = nullptr);
    ZIntValidator(int bottom, int top, QObject *parent = nullptr);

    // The cursor position is not used.
    State validate(QString &text, int &pos) const override;
    // Replaces the text with the bottom value.
    void fixup(QString &text) const override;
    void setRange(int bottom, int top) override;
};

} // namespace ZUILIB
