#include "ui/main/main_window.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"
#include "ui/main/connection_panel.h"
#include "ui/main/debug_panel.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/received_text_box.h"
#include "ui/main/selector_row.h"

#include <QPushButton>
#include <QTimer>

namespace ridadu {

namespace {
constexpr int ReceiveTickMs = 10;
constexpr int WatchdogMs = 2000;
constexpr int ExtraDrainRounds = 128; // up to 64 KiB a tick
} // namespace

MainWindow::MainWindow(const QString &portChoiceFile, QWidget *parent)
    : QWidget(parent), portChoice_(portChoiceFile)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::MainWindowCaption);
    setFixedSize(px(14175), px(8280));
    notices_.setFallbackParent(this);

    terminal_ = new HexTerminal([this](const QByteArray &bytes) { return sendBytes(bytes); }, this);
    lamps_ = std::make_unique<LampGrid>(this);
    connection_ = std::make_unique<ConnectionPanel>(this);
    createDeviceModeButtons();
    createMatrixControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ReceiveTickMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(WatchdogMs);
    Timer2->setSingleShot(true);

    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &MainWindow::Timer2_Timer);
    connect(&link_, &SerialLink::readyRead, this, &MainWindow::MSComm1_OnComm);
    connect(&link_, &SerialLink::connectionLost, this, &MainWindow::onConnectionLost);
    connect(connection_->Combo1, &QComboBox::activated, this, &MainWindow::Combo1_Click);
    connect(connection_->Command7, &QPushButton::clicked, this, &MainWindow::Command7_Click);

    Form_Load();
    Timer1->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::Form_Load()
{
    connection_->fillPortList();

    // Restore the port choice; nothing here may stop the program.
    // A missing file counts as COM1; choosing it below writes the file.
    const int index = portChoice_.read().value_or(0);
    if (index >= 0 && index < connection_->Combo1->count()) {
        connection_->Combo1->setCurrentIndex(index);
        Combo1_Click();
    }
    portNumber_ = index + 1;

    connection_->Shape15->setLit(false);
    connection_->Shape16->setLit(false);
    assembler_.InitRxBuf();

    const OpenResult opened = link_.open(portNumber_);
    if (!opened.ok) {
        showPortOpenFailure(opened);
        connection_->showPortOpen(false);
        return;
    }
    connection_->showPortOpen(true);
    link_.send(connectFrame());
    startWatchdog();
}

bool MainWindow::guardPortOpen()
{
    if (link_.isOpen())
        return true;
    dialogs().message(this, texts::PortNotOpen, texts::TitleWarning);
    return false;
}

bool MainWindow::sendText(QByteArrayView line)
{
    return link_.send(buildTextLine(line));
}

void MainWindow::reportWriteFailure()
{
    dialogs().message(this, texts::OpenPortFail, texts::TitleError);
}

void MainWindow::startWatchdog()
{
    Timer2->start();
}

void MainWindow::stopWatchdog()
{
    if (Timer2->isActive())
        Timer2->stop();
}

void MainWindow::EchoSentFrame(const QByteArray &frame)
{
    terminal_->EchoSentFrame(frame);
}

void MainWindow::MSComm1_OnComm()
{
    // Take only what the ring can hold; the rest waits in the port until the
    // next tick has made room, so nothing is dropped.
    RxRing &ring = assembler_.ring();
    const QByteArray bytes = link_.read(ring.freeSpace());
    ring.PutRxData(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

void MainWindow::Timer1_Timer()
{
    // A message box opened by the dispatcher runs a nested event loop; bytes keep
    // collecting, but frames wait until the dispatcher has returned.
    if (dispatching_)
        return;
    const auto dispatch = [this](const RxFrameBuffer &frame, int length) {
        dispatching_ = true;
        ACKProcess(frame, length, *this);
        dispatching_ = false;
    };
    MSComm1_OnComm();
    assembler_.tick(dispatch);
    // Bytes still waiting in the port arrived before this tick as well: move
    // them now (a bounded amount) so a flood drains quickly. Each extra round
    // moves bytes, so it can never close a frame early.
    for (int round = 0; round < ExtraDrainRounds && link_.bytesAvailable() > 0; ++round) {
        MSComm1_OnComm();
        assembler_.tick(dispatch);
    }
}

void MainWindow::outled(int ledport, int ss)
{
    lamps_->outled(ledport, ss);
}

void MainWindow::appendReceivedText(const QString &text)
{
    terminal_->receiveBox()->appendFrameText(text);
}

} // namespace ridadu
