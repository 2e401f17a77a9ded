#include "app/port_selector.h"

#include <QAbstractItemView>
#include <QStylePainter>

void PortSelector::setPorts(const QList<PortEntry> &ports)
{
    clear();
    for (const PortEntry &port : ports)
        addItem(port.label, port.name);
    // Filling an empty list selects its first item.
    setCurrentIndex(-1);
}

QString PortSelector::currentPortName() const
{
    const QVariant name = currentData();
    return name.isValid() ? name.toString() : currentText();
}

void PortSelector::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = currentPortName();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PortSelector::showPopup()
{
    emit dropDown();
    // The labels are read whole, however narrow the field.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    QComboBox::showPopup();
}

void PortSelector::hidePopup()
{
    // The combo box also calls this whenever it is hidden, as when its window
    // closes; only a list that was dropped down closes up. It closes the list
    // before the item picked in it becomes current, so the close-up is
    // reported once the choice has taken effect.
    const bool droppedDown = view()->isVisible();
    QComboBox::hidePopup();
    if (droppedDown)
        QMetaObject::invokeMethod(this, &PortSelector::closeUp, Qt::QueuedConnection);
}
