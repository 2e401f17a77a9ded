#include "tests/link/fake_line.h"
#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QTimer>

// A port whose reads and writes fail while the system still lists it (on
// Windows the port of a removed device stays a while; on Linux a terminal
// that has lost its device reports EIO) is closed, and the label says so,
// as for a port that has left the system.
TEST_F(WindowTest, APortThatFailsIsClosedAndToldOf)
{
    auto owned = std::make_unique<FakeLine>();
    FakeLine &line = *owned;
    line.answer = kModePrompt;
    window->setSerialLine(std::move(owned));
    ASSERT_TRUE(connectWindowTo(*window, DeviceModel::Records32, QStringLiteral("COM5")));

    line.failWith(QStringLiteral("Устройство не готово"));
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Порт отключен");
    EXPECT_EQ(window->ConnectionAdvice->text(),
              "Порт COM5 перестал работать (Устройство не готово): устройство отключено? "
              "Подключите его и выберите порт снова.");
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);
}
