/*
 * Drives widgets through QTest key and mouse clicks and sent events rather than by calling their
 * slots, so the code under test sees the same signals as it would from a user. choose and
 * showAndActivate also wait until the result shows.
 */
#include "support/user_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

namespace ridadu::test {

void choose(QComboBox *box, int row)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Home comes first, so row counts from the top whatever entry is current.
    QTest::keyClick(list, Qt::Key_Home);
    for (int k = 0; k < row; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

void press(QAbstractButton *button)
{
    QVERIFY(button);
    if (!button->isVisibleTo(button->window())) {
        button->click();
        return;
    }
    const QRect area = button->rect();
    const bool indicatorAtLeft = qobject_cast<QRadioButton *>(button) != nullptr ||
                                 qobject_cast<QCheckBox *>(button) != nullptr;
    // qMin keeps the point inside a button narrower than 16 pixels: a width of 10 gives x 5.
    const QPoint at(indicatorAtLeft ? qMin(8, area.width() / 2) : area.center().x(),
                    area.center().y());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void wheel(QWidget *widget, int delta)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

QMenu *rightClick(QWidget *widget)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &click);
    // The handler must have opened its menu as the active popup during sendEvent; otherwise this
    // is nullptr.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

bool showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace ridadu::test
