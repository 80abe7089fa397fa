#pragma once
// The grid beside an EDID file: both decoded headings side by side and every
// offset where the two differ.

#include <QDialog>

class QLabel;
class QListWidget;

namespace ridadu {

class EdidCompareWindow : public QDialog {
    Q_OBJECT
public:
    explicit EdidCompareWindow(QWidget *parent);

    void showComparison(const QString &gridHeading, const QString &fileName,
                        const QString &fileHeading, const QStringList &differences);

private:
    QLabel *gridHeading_;
    QLabel *fileHeading_;
    QLabel *verdict_;
    QListWidget *differences_;
};

} // namespace ridadu
