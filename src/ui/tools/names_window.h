#pragma once
// The "Names" window: eight input and eight output names, each at most 24
// characters, kept as typed once a field is left; exported to and imported
// from a small JSON file. A file that is refused leaves the names as they were.

#include <QWidget>

#include <array>

class QLineEdit;

namespace ridadu {

class RoomSetup;
struct IoNames;

class NamesWindow : public QWidget {
    Q_OBJECT
public:
    NamesWindow(RoomSetup &setup, QWidget *parent = nullptr);
    // A field that loses the focus as it is destroyed must not reach this window.
    ~NamesWindow() override;

protected:
    // Names typed into a field not yet left are kept too.
    void hideEvent(QHideEvent *event) override;

private:
    void showNames(const IoNames &names);
    void takeFields();
    void importNames();
    void exportNames();

    RoomSetup &setup_;
    std::array<QLineEdit *, 8> inputFields_{};
    std::array<QLineEdit *, 8> outputFields_{};
};

} // namespace ridadu
