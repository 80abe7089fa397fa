/*
 * Keeps staged routes in staged_, one input per output, where 0 means nothing is staged for that
 * output. stage fills it, take sends it through the routing history, and cancel, dropLocked and a
 * closed or lost line clear it. Every change ends in showStaged, which paints the pending routes
 * on the grid and enables Take and Cancel only while something is staged. The toggle's checked
 * state decides whether the buttons show and whether the event filter handles Enter and Escape.
 * That state is restored from QSettings and saved there again, and turning the mode off drops
 * whatever is staged.
 */
#include "ui/main/take_mode.h"

#include "core/texts_routing.h"
#include "session/room_setup.h"
#include "session/routing_history.h"
#include "session/switcher_session.h"
#include "ui/common/twips.h"
#include "ui/main/crosspoint_grid.h"
#include "ui/main/routing_status_line.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>

namespace ridadu {

namespace {
const QString TakeModeKey = QStringLiteral("window/takeMode");

QPushButton *makeButton(const QString &caption, const char *name, QRect place, QWidget &window)
{
    auto *b = new QPushButton(caption, &window);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    return b;
}
} // namespace

TakeMode::TakeMode(SwitcherSession &session, RoutingHistory &history, const RoomSetup &setup,
                   CrosspointGrid &grid, RoutingStatusLine &status, ReportSendFailure reportFailure,
                   QWidget &window)
    : QObject(&window), session_(session), history_(history), setup_(setup), grid_(grid),
      status_(status), reportFailure_(std::move(reportFailure)),
      toggle_(new QAction(texts::TakeModeAction, this)),
      // Right of output 2's number, above the grid's right column.
      takeButton_(
          makeButton(texts::TakeButton, "takeButton", twipsRect(11850, 330, 1050, 375), window)),
      cancelButton_(
          makeButton(texts::CancelButton, "cancelButton", twipsRect(12990, 330, 1050, 375), window))
{
    toggle_->setObjectName(QStringLiteral("takeMode"));
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    toggle_->setShortcutContext(Qt::WindowShortcut);
    toggle_->setShortcutVisibleInContextMenu(true);
    window.addAction(toggle_);
    connect(toggle_, &QAction::toggled, this, &TakeMode::turn);
    connect(takeButton_, &QPushButton::clicked, this, &TakeMode::take);
    connect(cancelButton_, &QPushButton::clicked, this, &TakeMode::cancel);
    connect(&session, &SwitcherSession::closed, this, &TakeMode::dropOnLineClosed);
    connect(&session, &SwitcherSession::connectionLost, this, &TakeMode::dropOnLineClosed);

    // Enter and Escape wherever the grid has the keyboard.
    for (const auto &[widget, output] : grid.outputWidgets())
        widget->installEventFilter(this);
    takeButton_->installEventFilter(this);
    cancelButton_->installEventFilter(this);

    // A missing key reads as false. Since turn is already connected, checking here also runs
    // turn(true). When the mode is off no toggled signal fires, so the visibility lines below
    // cover that case.
    const bool on = QSettings().value(TakeModeKey, false).toBool();
    toggle_->setChecked(on);
    takeButton_->setVisible(on);
    cancelButton_->setVisible(on);
    showStaged();
}

bool TakeMode::isOn() const
{
    return toggle_->isChecked();
}

void TakeMode::turn(bool on)
{
    QSettings().setValue(TakeModeKey, on);
    takeButton_->setVisible(on);
    cancelButton_->setVisible(on);
    // An empty message clears the status line.
    status_.say({});
    if (!on)
        cancel();
}

std::uint8_t TakeMode::stagedOutputs() const
{
    std::uint8_t outputs = 0;
    // Bit k stands for output k+1. For example, staged_[0] = 3 and staged_[2] = 5 give 0b101,
    // which is 5.
    for (int k = 0; k < 8; ++k)
        if (staged_[std::size_t(k)])
            outputs |= std::uint8_t(1u << k);
    return outputs;
}

void TakeMode::stage(int input, int output)
{
    if (setup_.isLocked(output))
        return;
    // output is 1-based, so output 1 is kept at index 0.
    staged_[std::size_t(output - 1)] = input;
    status_.say({});
    showStaged();
}

void TakeMode::dropLocked(std::uint8_t lockedOutputs)
{
    for (int k = 0; k < 8; ++k)
        if (lockedOutputs & (1u << k))
            staged_[std::size_t(k)] = 0;
    showStaged();
}

void TakeMode::take()
{
    // With nothing staged, Take does nothing and reports nothing.
    const std::uint8_t outputs = stagedOutputs();
    if (!outputs)
        return;
    // On a closed port the routes stay staged for a Take once it is open.
    if (!session_.isOpen()) {
        reportFailure_(SendResult::PortClosed);
        return;
    }
    // Runs before send, with the same mask of outputs about to change.
    history_.collectAsOneChange(outputs);
    const SendResult result = history_.routes().send(staged_, outputs);
    // Once a send was tried, the staged routes are cleared whatever the result, unlike the
    // closed-port case above.
    staged_ = {};
    showStaged();
    if (result != SendResult::Sent)
        reportFailure_(result);
}

void TakeMode::cancel()
{
    staged_ = {};
    showStaged();
}

void TakeMode::dropOnLineClosed()
{
    // Nothing staged means no message on the status line.
    if (!stagedOutputs())
        return;
    cancel();
    status_.say(texts::StagedDroppedLineClosed);
}

void TakeMode::showStaged()
{
    grid_.showPending(staged_);
    takeButton_->setEnabled(stagedOutputs() != 0);
    cancelButton_->setEnabled(stagedOutputs() != 0);
}

bool TakeMode::eventFilter(QObject *watched, QEvent *event)
{
    // When the mode is off, key presses pass on untouched, so Enter and Escape keep their usual
    // meaning on the grid and buttons.
    if (event->type() != QEvent::KeyPress || !isOn())
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        take();
        // Returning true consumes the key, so the focused widget, such as a button, does not act
        // on Enter as well.
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace ridadu
