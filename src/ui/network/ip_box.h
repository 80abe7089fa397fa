#pragma once
// IpBox: an IPv4 entry shown as one edit line holding four numeric fields.

#include "model/ipv4_text.h"

#include <QFrame>

#include <array>

namespace ridadu {

class IpField;

class IpBox : public QFrame {
    Q_OBJECT
public:
    explicit IpBox(QWidget *parent = nullptr);

    // "192.168.1.20"; an empty field reads as 0.
    QString address() const;
    // Sets all four fields from dotted text; false, with the fields as they
    // were, for text that is not an address.
    [[nodiscard]] bool setAddress(const QString &text);
    Ipv4Fields fields() const;

    // Names the entry and its fields after the label that stands beside it.
    void setLabelText(const QString &label);

private:
    void buildFields();
    void showFields(const Ipv4Fields &fields);
    void moveTo(std::size_t index, bool selectAll);
    void fillFromPaste(const QString &text);

    std::array<IpField *, 4> fields_{};
};

} // namespace ridadu
