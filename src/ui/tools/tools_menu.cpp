#include "ui/tools/tools_menu.h"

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

ToolsMenu::ToolsMenu(SwitcherSession &session, QWidget &mainWindow)
    : QObject(&mainWindow), session_(session), mainWindow_(mainWindow), setup_(new RoomSetup(this)),
      sharing_(new SharingSetup(this)), showTraffic_(new QAction(texts::ShowTrafficLog, this)),
      showNames_(new QAction(texts::ShowNames, this)),
      showSharing_(new QAction(texts::ShowSharing, this))
{
    showTraffic_->setObjectName(QStringLiteral("showTrafficLog"));
    showTraffic_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    showTraffic_->setShortcutContext(Qt::WindowShortcut);
    showTraffic_->setShortcutVisibleInContextMenu(true);
    mainWindow_.addAction(showTraffic_);
    connect(showTraffic_, &QAction::triggered, this, &ToolsMenu::showTrafficWindow);
    showNames_->setObjectName(QStringLiteral("showNames"));
    connect(showNames_, &QAction::triggered, this, &ToolsMenu::showNamesWindow);
    showSharing_->setObjectName(QStringLiteral("showSharing"));
    connect(showSharing_, &QAction::triggered, this, &ToolsMenu::showSharingWindow);

    session_.traffic().setNames(setup_->names());
    connect(setup_, &RoomSetup::namesChanged, this,
            [this](const IoNames &names) { session_.traffic().setNames(names); });
}

ToolsMenu::~ToolsMenu()
{
    delete sharingWindow_;
    delete namesWindow_;
    delete trafficWindow_;
}

void ToolsMenu::attachTo(QWidget *widget, int output)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        widget, &QWidget::customContextMenuRequested, this,
        [this, widget, output](const QPoint &position) { popUpMenu(widget, output, position); });
}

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
    if (auto *textBox = qobject_cast<QPlainTextEdit *>(widget)) {
        menu = textBox->createStandardContextMenu(position);
        menu->addSeparator();
        mapFrom = textBox->viewport();
    } else {
        menu = new QMenu(widget);
    }
    menu->setObjectName(QStringLiteral("toolsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(showTraffic_);
    menu->addAction(showNames_);
    menu->addAction(showSharing_);
    menu->addSeparator();
    if (!routingActions_.isEmpty()) {
        menu->addActions(routingActions_);
        menu->addSeparator();
    }
    if (output > 0) {
        menu->addAction(lockAction(output, texts::LockOutput.arg(output), menu));
    } else {
        QMenu *locks = menu->addMenu(texts::LockOutputs);
        for (int k = 1; k <= IoNames::Ports; ++k) {
            const QString &name = setup_->names().outputs[std::size_t(k - 1)];
            locks->addAction(lockAction(k,
                                        name.isEmpty() ? texts::LockOutput.arg(k)
                                                       : texts::LockOutput.arg(k) + u' ' + name,
                                        locks));
        }
    }
    menu->popup(mapFrom->mapToGlobal(position));
}

namespace {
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
        if (!(verdict.locked & (1u << (k - 1))))
            continue;
        const QString &name = setup_->names().outputs[std::size_t(k - 1)];
        locked.append(name.isEmpty() ? QString::number(k) : QString::number(k) + u' ' + name);
    }
    if (locked.isEmpty())
        return true;
    const QString outputs = (locked.size() == 1 ? texts::LockedOneOutput : texts::LockedSomeOutputs)
                                .arg(locked.join(QStringLiteral(", ")));
    return dialogs().ask(&mainWindow_, texts::RecallWithLocks.arg(preset).arg(outputs),
                         texts::TitleProgram);
}

void ToolsMenu::showTrafficWindow()
{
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
