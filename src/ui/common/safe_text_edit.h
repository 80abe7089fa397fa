#pragma once
// The program's multi-line text box. Qt 6.4 crashes when text is pasted (Ctrl+V,
// or a middle click on X11) from an empty clipboard or selection; this box
// inserts nothing unless the data holds text.

#include <QPlainTextEdit>

namespace ridadu {

class SafeTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ridadu
