/*
 * List model whose tooltip and accessible-description roles come from one describe call, made on
 * the first such request and cached until forgetDescriptions; every other role is
 * QStandardItemModel's.
 */
#include "ui/main/port_list_model.h"

namespace ridadu {

PortListModel::PortListModel(std::function<QStringList()> describe, QObject *parent)
    : QStandardItemModel(parent), describe_(std::move(describe))
{
}

QVariant PortListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::ToolTipRole && role != Qt::AccessibleDescriptionRole)
        return QStandardItemModel::data(index, role);
    if (!index.isValid())
        return {};
    if (!described_) {
        descriptions_ = describe_();
        described_ = true;
    }
    return descriptions_.value(index.row());
}

} // namespace ridadu
