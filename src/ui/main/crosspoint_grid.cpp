#include "ui/main/crosspoint_grid.h"

#include "model/port_names.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/twips.h"

#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
// In twips. Panel places follow the lamp rows, which stand 360 twips above their
// buttons; each button is centred under its lamp.
constexpr int ButtonSize = 375;
constexpr int FirstButtonLeft = 6000 - (ButtonSize - LampWidget::Diameter * 15) / 2;
constexpr int FirstButtonTop = 840 + 360;
constexpr int ButtonPitch = 480;
constexpr int PanelColumnPitch = 4080;
constexpr int PanelRowPitch = 1560;
constexpr int LabelAboveButtons = 960;
} // namespace

CrosspointGrid::CrosspointGrid(QWidget *window) : QObject(window)
{
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(15.75);
    captionFont.setBold(true);
    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(21.75);
    labelFont.setBold(true);

    for (int output = 1; output <= Outputs; ++output) {
        const int left = FirstButtonLeft + ((output - 1) % 2) * PanelColumnPitch;
        const int top = FirstButtonTop + ((output - 1) / 2) * PanelRowPitch;

        auto *label = new QLabel(QString::number(output), window);
        label->setObjectName(QStringLiteral("OutputLabel"));
        label->setProperty("index", output);
        label->setFont(labelFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
        label->setPalette(pal);
        label->setAccessibleName(QStringLiteral("Output %1").arg(output));
        label->adjustSize();
        label->move(px(left), px(top - LabelAboveButtons));
        outputLabels_[std::size_t(output - 1)] = label;

        for (int input = 1; input <= Inputs; ++input) {
            const int index = 10 * output + input;
            auto *b = new QPushButton(QString::number(input), window);
            b->setObjectName(QStringLiteral("Command1"));
            b->setProperty("index", index);
            b->setFont(captionFont);
            b->setGeometry(
                twipsRect(left + (input - 1) * ButtonPitch, top, ButtonSize, ButtonSize));
            QPalette bp = b->palette();
            bp.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
            b->setPalette(bp);
            b->setAccessibleDescription(
                QStringLiteral("Route input %1 to output %2").arg(input).arg(output));
            buttons_[std::size_t((output - 1) * Inputs + input - 1)] = b;
            connect(b, &QPushButton::clicked, this,
                    [this, input, output] { emit routeRequested(input, output); });
        }
    }
    showNames(PortNames{});
}

QList<QWidget *> CrosspointGrid::widgets() const
{
    QList<QWidget *> all(buttons_.begin(), buttons_.end());
    all.append(QList<QWidget *>(outputLabels_.begin(), outputLabels_.end()));
    return all;
}

void CrosspointGrid::showNames(const PortNames &names)
{
    for (int output = 1; output <= Outputs; ++output) {
        const QString &outputName = names.outputs[std::size_t(output - 1)];
        QLabel *label = outputLabels_[std::size_t(output - 1)];
        label->setAccessibleName(outputName.isEmpty()
                                     ? QStringLiteral("Output %1").arg(output)
                                     : QStringLiteral("Output %1 %2").arg(output).arg(outputName));
        label->setToolTip(outputName);
        for (int input = 1; input <= Inputs; ++input) {
            const QString named = namedCrosspoint(names, output, input);
            QPushButton *b = button(output, input);
            b->setAccessibleName(named.isEmpty() ? QString::number(input) : named);
            b->setToolTip(named);
        }
    }
}

} // namespace ridadu
