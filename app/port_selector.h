#pragma once

#include "link/port_enumeration.h"

#include <QComboBox>

// A drop-down list without typing that reports when its list is about to
// drop down (so the list can be refilled first) and, once the choice made
// in it has taken effect, that it has closed. Its list shows the ports'
// labels (on Windows, names such as "USB-SERIAL CH340 (COM5)") and, closed,
// the chosen port's name, which fits its narrow field.
class PortSelector : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Replaces the list; nothing is chosen afterwards.
    void setPorts(const QList<PortEntry> &ports);
    // The chosen port's name; an item that is no port gives its text.
    QString currentPortName() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    void dropDown();
    void closeUp();
};
