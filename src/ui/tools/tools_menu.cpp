#include "ui/tools/tools_menu.h"

#include "core/texts_tools.h"
#include "session/switcher_session.h"
#include "ui/tools/traffic_window.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

namespace ridadu {

ToolsMenu::ToolsMenu(SwitcherSession &session, QWidget &mainWindow)
    : QObject(&mainWindow), session_(session), mainWindow_(mainWindow),
      showTraffic_(new QAction(texts::ShowTrafficLog, this))
{
    showTraffic_->setObjectName(QStringLiteral("showTrafficLog"));
    showTraffic_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    showTraffic_->setShortcutContext(Qt::WindowShortcut);
    showTraffic_->setShortcutVisibleInContextMenu(true);
    mainWindow_.addAction(showTraffic_);
    connect(showTraffic_, &QAction::triggered, this, &ToolsMenu::showTrafficWindow);
}

void ToolsMenu::attachTo(QWidget *widget)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint &position) { popUpMenu(widget, position); });
}

void ToolsMenu::popUpMenu(QWidget *widget, const QPoint &position)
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
    menu->popup(mapFrom->mapToGlobal(position));
}

void ToolsMenu::showTrafficWindow()
{
    if (!trafficWindow_)
        trafficWindow_ = new TrafficWindow(session_.traffic(), &mainWindow_);
    trafficWindow_->show();
    trafficWindow_->raise();
    trafficWindow_->activateWindow();
}

} // namespace ridadu
