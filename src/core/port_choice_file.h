#pragma once
// The COMPORT file in the working directory: one line with the chosen COM list
// index (0 to 9). Reading and writing never fail loudly: a port choice that
// cannot be remembered still takes effect for this run.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace ridadu {

class PortChoiceFile {
public:
    explicit PortChoiceFile(QString path = QStringLiteral("COMPORT")) : path_(std::move(path)) {}

    // Nothing when the file cannot be opened. A file without a leading number
    // (after spaces) counts as index 0; out-of-range numbers are returned as they are.
    std::optional<int> read() const;
    // Rewrites the file whole; false when it cannot be written. A link or
    // another user's file is never written: refusal then says why.
    bool write(int index, QString *refusal = nullptr) const;

    const QString &path() const { return path_; }

    // The index a file's first line holds: spaces skipped, then an optional sign
    // and decimal digits; no number counts as 0.
    static int parse(QByteArrayView firstLine);

private:
    QString path_;
};

} // namespace ridadu
