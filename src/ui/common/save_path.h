#pragma once
// Where to save a file the program can read back: a name typed without a suffix
// gets the one its filter names, so the open dialog's filter shows it later.

#include <QString>

class QWidget;

namespace ridadu {

// "Text (*.txt *.log);;CSV (*.csv);;All files (*)" with "CSV (*.csv)" chosen:
// "log" becomes "log.csv"; with "All files (*)" chosen, the first entry's
// ".txt". Empty when the user cancels, or declines to replace a file that
// only the added suffix named.
QString askSavePath(QWidget *parent, const QString &caption, const QString &filter);

} // namespace ridadu
