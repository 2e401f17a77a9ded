#include "app/port_selector.h"
#include "tests/support/window_fixture.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

// The close-up sees the port picked in the list, by keys or by hand, by its
// name whatever its label, and only a list that was dropped down closes up.
TEST(PortSelector, ClosesUpOnceThePickedPortIsCurrent)
{
    QWidget window;
    PortSelector selector(&window);
    selector.setPorts({{QStringLiteral("COM1"), QStringLiteral("COM1")},
                       {QStringLiteral("ttySIM-99"), QStringLiteral("USB-SERIAL CH340 (COM5)")}});
    EXPECT_EQ(selector.currentIndex(), -1);
    int dropDowns = 0;
    QStringList closedOn;
    QObject::connect(&selector, &PortSelector::dropDown, [&] { ++dropDowns; });
    QObject::connect(&selector, &PortSelector::closeUp,
                     [&] { closedOn << selector.currentPortName(); });
    window.show();

    selector.showPopup();
    QTest::keyClick(selector.view(), Qt::Key_Down);
    QTest::keyClick(selector.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(closedOn, QStringList{"ttySIM-99"});

    selector.showPopup();
    selector.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(dropDowns, 2);
    EXPECT_EQ(closedOn, (QStringList{"ttySIM-99", "ttySIM-99"}));

    window.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(closedOn.size(), 2);
}

// Destroying a window hides its selector after the window's own state is
// gone, its list dropped down or not: the close-up, which works on that
// state, must not follow.
TEST_F(WindowTest, AShownWindowGoesWithoutRunningTheCloseUp)
{
    for (const bool droppedDown : {false, true}) {
        SCOPED_TRACE(droppedDown ? "dropped down" : "closed");
        auto shown = std::make_unique<TFmain>(&prompts);
        int closeUps = 0;
        QObject::connect(shown->ComSelect, &PortSelector::closeUp, [&] { ++closeUps; });
        shown->show();
        if (droppedDown)
            shown->ComSelect->showPopup();
        shown.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(closeUps, 0);
    }
}
