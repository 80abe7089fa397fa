#pragma once
// The code boxes take hex digits and Backspace only: the shared hex filter
// without the space and character 16 it lets through for frames.

#include "ui/common/hex_key_filter.h"

namespace ridadu {

class IrCodeKeyFilter : public HexKeyFilter {
    Q_OBJECT
public:
    using HexKeyFilter::HexKeyFilter;

    static void install(QObject *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ridadu
