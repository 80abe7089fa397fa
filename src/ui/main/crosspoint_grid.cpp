/*
 * Builds the crosspoint buttons and each output panel's number, placed in twips so they line up
 * with the lamp grid, and turns clicks into route requests. The names, lock mask and staged inputs
 * handed to showNames, showLocks and showPending are kept in members. Each of those calls repaints
 * every label and button through showTexts, so what is shown always comes from all three together.
 * A click that routeUnderLocks refuses shows the button's tooltip instead of asking for the route.
 */
#include "ui/main/crosspoint_grid.h"

#include "core/texts_routing.h"
#include "core/texts_tools.h"
#include "model/lock_rule.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/plain_tool_tip.h"
#include "ui/common/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace ridadu {

namespace {
// In twips. Panel places follow the lamp rows, which stand 360 twips above their
// buttons; each button is centred under its lamp.
constexpr int ButtonSize = 375;
// Centres each ButtonSize-wide button under its lamp, whose row starts at 6000, by moving it left
// by half the difference between the button width and Diameter * 15.
constexpr int FirstButtonLeft = 6000 - (ButtonSize - LampWidget::Diameter * 15) / 2;
// 840 is the first lamp row's top; the buttons sit 360 below it, at 1200.
constexpr int FirstButtonTop = 840 + 360;
constexpr int ButtonPitch = 480;
// 4080 and 1560 match the lamp grid's column gap (10080 - 6000) and row gap (2400 - 840), so each
// panel stays under its own lamps.
constexpr int PanelColumnPitch = 4080;
constexpr int PanelRowPitch = 1560;
constexpr int LabelAboveButtons = 960;

// A staged route is neither lit nor locked: a colour of its own.
const QColor PendingColour(0x80, 0xD0, 0xFF);
} // namespace

CrosspointGrid::CrosspointGrid(QWidget *window) : QObject(window)
{
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(15.75);
    captionFont.setBold(true);
    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(21.75);
    labelFont.setBold(true);

    // Odd outputs go in the left column and even ones in the right, two per row: output 4 gets
    // left FirstButtonLeft + 4080 and top 1200 + 1560 = 2760.
    for (int output = 1; output <= Outputs; ++output) {
        const int left = FirstButtonLeft + ((output - 1) % 2) * PanelColumnPitch;
        const int top = FirstButtonTop + ((output - 1) / 2) * PanelRowPitch;

        auto *label = new QLabel(QString::number(output), window);
        label->setObjectName(QStringLiteral("OutputLabel"));
        label->setProperty("index", output);
        label->setFont(labelFont); // yellow, or red while locked: showTexts()
        label->adjustSize();
        label->move(px(left), px(top - LabelAboveButtons));
        showToolTipAsPlainText(label);
        outputLabels_[std::size_t(output - 1)] = label;

        for (int input = 1; input <= Inputs; ++input) {
            // The index property is 10 x output + input, so output 3, input 5 is 35; its array
            // slot is (3 - 1) x 8 + 5 - 1 = 20, the same slot button() reads.
            const int index = 10 * output + input;
            auto *b = new QPushButton(QString::number(input), window);
            b->setObjectName(QStringLiteral("Command1"));
            b->setProperty("index", index);
            b->setFont(captionFont);
            b->setGeometry(
                twipsRect(left + (input - 1) * ButtonPitch, top, ButtonSize, ButtonSize));
            showToolTipAsPlainText(b); // colour and description: showTexts()
            buttons_[std::size_t((output - 1) * Inputs + input - 1)] = b;
            connect(b, &QPushButton::clicked, this, [this, b, input, output] {
                // Only this output's bit is passed, together with the current lock mask. On
                // refusal the button's own tooltip pops up at its centre, and for a locked output
                // showTexts has set that tooltip to the locked text, so the click still gets an
                // answer.
                if (!routeUnderLocks(std::uint8_t(1u << (output - 1)), false, locked_, false)
                         .refused)
                    emit routeRequested(input, output);
                else
                    QToolTip::showText(b->mapToGlobal(b->rect().center()), b->toolTip(), b);
            });
        }
    }
    // Fills in accessible names, colours and tooltips from the empty starting state, before any
    // names, locks or staged routes arrive.
    showTexts();
}

QList<std::pair<QWidget *, int>> CrosspointGrid::outputWidgets() const
{
    // For each output, its number label comes first, then its buttons for inputs 1..Inputs, all
    // tagged with that output.
    QList<std::pair<QWidget *, int>> all;
    for (int output = 1; output <= Outputs; ++output) {
        all.append({outputLabels_[std::size_t(output - 1)], output});
        for (int input = 1; input <= Inputs; ++input)
            all.append({button(output, input), output});
    }
    return all;
}

void CrosspointGrid::showNames(const IoNames &names)
{
    names_ = names;
    showTexts();
}

void CrosspointGrid::showLocks(std::uint8_t lockedOutputs)
{
    locked_ = lockedOutputs;
    showTexts();
}

void CrosspointGrid::showPending(const InputPerOutput &pending)
{
    pending_ = pending;
    showTexts();
}

void CrosspointGrid::showTexts()
{
    const IoNames &names = names_;
    for (int output = 1; output <= Outputs; ++output) {
        const QString &outputName = names.outputs[std::size_t(output - 1)];
        // 0 means nothing is staged; otherwise it is the input whose button is marked as pending
        // below.
        const int pendingInput = pending_[std::size_t(output - 1)];
        QLabel *label = outputLabels_[std::size_t(output - 1)];
        label->setAccessibleName(outputName.isEmpty()
                                     ? QStringLiteral("Output %1").arg(output)
                                     : QStringLiteral("Output %1 %2").arg(output).arg(outputName));
        label->setAccessibleDescription(pendingInput ? texts::PendingInput.arg(pendingInput)
                                                     : QString());
        // A lock outranks a staged route in both the tooltip and the colour: red, then the pending
        // colour, else yellow.
        label->setToolTip(isLocked(output)   ? texts::LockedOutputLabel.arg(output)
                          : pendingInput > 0 ? texts::PendingToolTip.arg(pendingInput)
                                             : outputName);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, isLocked(output)   ? QColor(0xFF, 0x40, 0x40)
                                           : pendingInput > 0 ? PendingColour
                                                              : QColor(0xFF, 0xFF, 0x00));
        label->setPalette(pal);
        for (int input = 1; input <= Inputs; ++input) {
            const QString named = namedCrosspoint(names, output, input);
            const bool pending = pendingInput == input;
            QPushButton *b = button(output, input);
            b->setAccessibleName(named.isEmpty() ? QString::number(input) : named);
            b->setAccessibleDescription(
                pending ? texts::PendingInput.arg(input)
                        : QStringLiteral("Route input %1 to output %2").arg(input).arg(output));
            // A locked output's buttons keep their staged colour and underline; only their tooltip
            // changes to say why they do nothing.
            b->setToolTip(isLocked(output) ? texts::LockedButton.arg(output)
                          : pending        ? texts::PendingToolTip.arg(input)
                                           : named);
            QPalette bp = b->palette();
            bp.setColor(QPalette::Button, pending ? PendingColour : QColor(0xC0, 0xC0, 0xC0));
            bp.setColor(QPalette::ButtonText, Qt::black); // readable on either face
            b->setPalette(bp);
            QFont font = b->font();
            font.setUnderline(pending); // a mark that does not rest on colour alone
            b->setFont(font);
        }
    }
}

} // namespace ridadu
