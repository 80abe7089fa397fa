/*
 * Lays out four IpField widgets in a sunken frame, with dot labels between them, and keeps them in
 * fields_ by position. Moves between fields come from each field's nextRequested and
 * previousRequested signals and go through moveTo. A dotted address pasted into any field fills
 * all four through parseIpv4. address, fields and setAddress convert between the fields' text and
 * Ipv4Fields with the ipv4 helpers.
 */
#include "ui/network/ip_box.h"

#include "core/texts_network.h"
#include "ui/network/ip_field.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ridadu {

IpBox::IpBox(QWidget *parent) : QFrame(parent)
{
    buildFields();
    // The entry starts showing 0.0.0.0.
    showFields({0, 0, 0, 0});
}

void IpBox::buildFields()
{
    // Looks like a single line edit; the fields and dots sit inside its frame.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0)
            row->addWidget(new QLabel(texts::IpFieldSeparator, this));
        auto *field = new IpField(this);
        field->setObjectName(QStringLiteral("field"));
        // All fields share one object name; the index property tells them apart by position.
        field->setProperty("index", int(i));
        field->setMinimumWidth(0);
        // The Ignored width policy, together with stretch 1 below, splits the frame width evenly
        // whatever the text.
        field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Tab enters and leaves the entry as one stop; "." and the arrows move inside it.
        if (i > 0)
            field->setFocusPolicy(Qt::ClickFocus);
        row->addWidget(field, 1);
        fields_[i] = field;
        // On the last field this asks for index 4, which moveTo ignores. The lambda keeps i by
        // value.
        connect(field, &IpField::nextRequested, this, [this, i] { moveTo(i + 1, true); });
        connect(field, &IpField::previousRequested, this, [this, i] {
            if (i > 0)
                moveTo(i - 1, false);
        });
        connect(field, &IpField::addressPasted, this, &IpBox::fillFromPaste);
    }
    // Focusing the box puts the focus into field 0. Since the other fields take click focus only,
    // Tab lands there.
    setFocusProxy(fields_[0]);
}

QString IpBox::address() const
{
    return ipv4Text(fields());
}

bool IpBox::setAddress(const QString &text)
{
    const auto parsed = parseIpv4(text);
    if (!parsed)
        return false;
    showFields(*parsed);
    return true;
}

Ipv4Fields IpBox::fields() const
{
    Ipv4Fields out{};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        out[i] = ipv4Part(fields_[i]->text()).value_or(0); // empty reads as 0
    return out;
}

void IpBox::setLabelText(const QString &label)
{
    setAccessibleName(label);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setAccessibleName(texts::IpFieldName.arg(label).arg(i + 1));
}

void IpBox::showFields(const Ipv4Fields &fields)
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(QString::number(fields[i]));
}

void IpBox::moveTo(std::size_t index, bool selectAll)
{
    if (index >= fields_.size())
        return;
    IpField *field = fields_[index];
    field->setFocus(Qt::OtherFocusReason);
    // Moving forward selects the whole field, so typing replaces it. Moving back puts the cursor
    // at the end with nothing selected.
    if (selectAll)
        field->selectAll();
    else
        field->end(false);
}

void IpBox::fillFromPaste(const QString &text)
{
    // Text that is no address is dropped: it could not go into one field either.
    const auto parsed = parseIpv4(text);
    if (!parsed)
        return;
    showFields(*parsed);
    // After a paste, the cursor is left at the end of the last field.
    moveTo(fields_.size() - 1, false);
}

} // namespace ridadu
