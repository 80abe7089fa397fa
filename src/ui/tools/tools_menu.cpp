/*
 * Builds the right-click tools menu and the tool windows behind it. The constructor makes the
 * shared entries once, gives most of them main-window shortcuts, and keeps the traffic log's port
 * names in step with the room setup. attachTo hooks a widget so that each right click builds a
 * fresh menu from those shared entries, the routing actions and lock entries made for that menu
 * alone. The Ports entry only emits portsWindowRequested, while the traffic, names and sharing
 * windows are made on first use as children of the main window and brought to the front after
 * that.
 */
#include "ui/tools/tools_menu.h"

#include "core/texts_ports.h"
#include "core/texts_sharing.h"
#include "core/texts_tools.h"
#include "model/lock_rule.h"
#include "session/room_setup.h"
#include "session/sharing_setup.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/tools/names_window.h"
#include "ui/tools/sharing_window.h"
#include "ui/tools/traffic_window.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

namespace ridadu {

namespace {
// The text with its access key: an & before the first letter given. The keys
// differ from those of a text box's own entries above them (Undo, Redo, Cut,
// Copy, Paste, Delete).
QString withAccessKey(const QString &text, QChar letter)
{
    // Case-sensitive and first match only: "Traffic log" with 'l' gives "Traffic &log"; a letter
    // not in the text leaves the text without an access key.
    QString marked = text;
    const qsizetype at = marked.indexOf(letter);
    return at < 0 ? marked : marked.insert(at, u'&');
}

// A shortcut anywhere in the main window, shown beside the entry.
void giveShortcut(QAction *action, QKeyCombination keys, QWidget &window)
{
    // Added to the main window, the shortcut works while that window is active even when no menu
    // is open.
    action->setShortcut(QKeySequence(keys));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    window.addAction(action);
}
} // namespace

ToolsMenu::ToolsMenu(SwitcherSession &session, QWidget &mainWindow)
    : QObject(&mainWindow), session_(session), mainWindow_(mainWindow), setup_(new RoomSetup(this)),
      sharing_(new SharingSetup(this)),
      showTraffic_(new QAction(withAccessKey(texts::ShowTrafficLog, u'l'), this)),
      showNames_(new QAction(withAccessKey(texts::ShowNames, u'N'), this)),
      showPorts_(new QAction(withAccessKey(texts::PortsMenuEntry, u'o'), this)),
      showSharing_(new QAction(withAccessKey(texts::ShowSharing, u'S'), this))
{
    showTraffic_->setObjectName(QStringLiteral("showTrafficLog"));
    giveShortcut(showTraffic_, Qt::CTRL | Qt::Key_L, mainWindow_);
    connect(showTraffic_, &QAction::triggered, this, &ToolsMenu::showTrafficWindow);
    showNames_->setObjectName(QStringLiteral("showNames"));
    giveShortcut(showNames_, Qt::CTRL | Qt::Key_N, mainWindow_);
    connect(showNames_, &QAction::triggered, this, &ToolsMenu::showNamesWindow);
    showPorts_->setObjectName(QStringLiteral("showPorts"));
    giveShortcut(showPorts_, Qt::CTRL | Qt::Key_P, mainWindow_);
    // This entry only forwards to the signal; ToolsMenu opens no Ports window itself.
    connect(showPorts_, &QAction::triggered, this, &ToolsMenu::portsWindowRequested);
    showSharing_->setObjectName(QStringLiteral("showSharing"));
    connect(showSharing_, &QAction::triggered, this, &ToolsMenu::showSharingWindow);

    // The traffic log starts with the current names and takes each later change.
    session_.traffic().setNames(setup_->names());
    connect(setup_, &RoomSetup::namesChanged, this,
            [this](const IoNames &names) { session_.traffic().setNames(names); });
}

// The windows are children of the main window, not of this object, so they are deleted here while
// setup_ and sharing_, children of this object, still exist; a QPointer whose window is already
// gone is null, and deleting it does nothing.
ToolsMenu::~ToolsMenu()
{
    delete sharingWindow_;
    delete namesWindow_;
    delete trafficWindow_;
}

void ToolsMenu::attachTo(QWidget *widget, int output)
{
    // The position then comes through customContextMenuRequested instead of a default menu.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        widget, &QWidget::customContextMenuRequested, this,
        [this, widget, output](const QPoint &position) { popUpMenu(widget, output, position); });
}

// The entry shows the lock as it is when the menu is built; it is checked before the connection is
// made, so setting it does not call setLocked. Owned by owner, the action goes away with its menu.
QAction *ToolsMenu::lockAction(int output, const QString &text, QObject *owner)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QStringLiteral("lockOutput"));
    action->setProperty("index", output);
    action->setCheckable(true);
    action->setChecked(setup_->isLocked(output));
    connect(action, &QAction::toggled, setup_,
            [this, output](bool locked) { setup_->setLocked(output, locked); });
    return action;
}

void ToolsMenu::popUpMenu(QWidget *widget, int output, const QPoint &position)
{
    QMenu *menu = nullptr;
    QWidget *mapFrom = widget;
    // A text box keeps its own entries first; its position comes in viewport coordinates, so the
    // viewport is what maps it to the screen.
    if (auto *textBox = qobject_cast<QPlainTextEdit *>(widget)) {
        menu = textBox->createStandardContextMenu(position);
        menu->addSeparator();
        mapFrom = textBox->viewport();
    } else {
        menu = new QMenu(widget);
    }
    menu->setObjectName(QStringLiteral("toolsMenu"));
    // The menu deletes itself once closed, taking its lock entries with it; the shared entries
    // belong to this object and survive.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(showTraffic_);
    menu->addAction(showNames_);
    menu->addAction(showPorts_);
    menu->addAction(showSharing_);
    menu->addSeparator();
    if (!routingActions_.isEmpty()) {
        menu->addActions(routingActions_);
        menu->addSeparator();
    }
    if (output > 0) {
        menu->addAction(
            lockAction(output, withAccessKey(texts::LockOutput.arg(output), u'k'), menu));
    } else {
        QMenu *locks = menu->addMenu(withAccessKey(texts::LockOutputs, u'k'));
        for (int k = 1; k <= IoNames::Ports; ++k) {
            const QString &name = setup_->names().outputs[std::size_t(k - 1)];
            // The output's digit is its access key in the list of eight.
            const QString text = texts::LockOutput.arg(QStringLiteral("&%1").arg(k));
            // Example: output 3 named "Stage" gives the LockOutput text with "&3", followed by "
            // Stage"; an unnamed output shows the text alone.
            locks->addAction(lockAction(k, name.isEmpty() ? text : text + u' ' + name, locks));
        }
    }
    menu->popup(mapFrom->mapToGlobal(position));
}

namespace {
// Shows the window, puts it above the others and gives it focus, whether it was hidden or only
// behind.
void bringUp(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

bool ToolsMenu::confirmRecall(int preset)
{
    // What the preset holds is unknown here, so any locked output may move.
    const LockVerdict verdict = recallUnderLocks(std::nullopt, setup_->lockedOutputs(), false);
    QStringList locked;
    for (int k = 1; k <= IoNames::Ports; ++k) {
        // Bit k-1 of verdict.locked stands for output k: a mask of 0b10010 lists outputs 2 and 5.
        if (!(verdict.locked & (1u << (k - 1))))
            continue;
        const QString &name = setup_->names().outputs[std::size_t(k - 1)];
        locked.append(name.isEmpty() ? QString::number(k) : QString::number(k) + u' ' + name);
    }
    // With no locked output that could move, the recall goes ahead without asking.
    if (locked.isEmpty())
        return true;
    const QString outputs = (locked.size() == 1 ? texts::LockedOneOutput : texts::LockedSomeOutputs)
                                .arg(locked.join(QStringLiteral(", ")));
    // True only when the user agrees in the dialog.
    return dialogs().ask(&mainWindow_, texts::RecallWithLocks.arg(preset).arg(outputs),
                         texts::TitleProgram);
}

void ToolsMenu::showTrafficWindow()
{
    // Made on first use and kept; if the window has been deleted the QPointer is null and a new
    // one is made.
    if (!trafficWindow_)
        trafficWindow_ = new TrafficWindow(session_.traffic(), &mainWindow_);
    bringUp(trafficWindow_);
}

void ToolsMenu::showNamesWindow()
{
    if (!namesWindow_)
        namesWindow_ = new NamesWindow(*setup_, &mainWindow_);
    bringUp(namesWindow_);
}

void ToolsMenu::showSharingWindow()
{
    if (!sharingWindow_)
        sharingWindow_ = new SharingWindow(*sharing_, &mainWindow_);
    bringUp(sharingWindow_);
}

} // namespace ridadu
