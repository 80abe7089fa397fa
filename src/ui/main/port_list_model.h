#pragma once
// The entries of the Com Select list. What each COM number opens (an entry's
// tooltip and accessible description) takes a listing of every serial device,
// which is slow, so it is worked out when first asked for (the list opens, a
// tooltip shows, a screen reader reads the entries), not at start, and again
// after devices may have changed.

#include <QStandardItemModel>
#include <QStringList>

#include <functional>

namespace ridadu {

class PortListModel : public QStandardItemModel {
    Q_OBJECT
public:
    // describe gives the facts of each entry, in the list's order.
    PortListModel(std::function<QStringList()> describe, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    // The facts are worked out anew when next asked for.
    void forgetDescriptions() { described_ = false; }

private:
    std::function<QStringList()> describe_;
    mutable QStringList descriptions_;
    mutable bool described_ = false;
};

} // namespace ridadu
