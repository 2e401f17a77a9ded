// The stored layout as drawn in this program's fonts and style: every text
// fits the control that shows it, and no control's text runs over another.
#include "app/connection_status.h"
#include "app/port_selector.h"
#include "tests/app/window_checks.h"
#include "tests/support/window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace {

// Shows the window before each test, so that Qt lays it out and the geometries and text rectangles
// measured below are the ones a user sees.
class WindowLayoutTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp creates the window, so it must run before the window is shown.
        WindowTest::SetUp();
        window->show();
    }
};

} // namespace

// Puts the widest values and the alarm font into the labels, shows the abort button, then expects
// clippedTexts to find nothing; comparing against an empty vector makes a failure print the names
// of the clipped controls.
TEST_F(WindowLayoutTest, EveryButtonAndLabelShowsItsWholeText)
{
    // The value labels at their widest: a full 99-record flash.
    for (QLabel *value : {window->L_list2, window->L_max2, window->L_free})
        value->setText(QStringLiteral("8645472"));
    // Copies the label's current font and makes it bold, since the bold text is wider and the
    // check must hold for the label's widest look.
    window->L_free->setFont([&] {
        QFont bold = window->L_free->font();
        bold.setBold(true);
        return bold;
    }());
    window->B_abort->show(); // in place of B_rec during an upload
    EXPECT_EQ(clippedTexts(*window), std::vector<std::string>());
}

TEST_F(WindowLayoutTest, TheConnectionLabelAndTheStatusPlateHoldEachOfTheirTexts)
{
    // The failure texts below name this port, so a two-digit device number makes them as long as a
    // port name gets.
    const QString port = QStringLiteral("/dev/ttyUSB10");
    const ConnectionStatus statuses[] = {
        searchingStatus(),
        answerStatus(DeviceAnswer::ModePrompt),
        answerStatus(DeviceAnswer::VersionLine),
        answerStatus(DeviceAnswer::Unrecognised),
        answerStatus(DeviceAnswer::ModePrompt, QStringLiteral("K 3/32"), QStringLiteral("K 4/99")),
        silenceStatus(0),
        silenceStatus(230400),
        openFailureStatus({OpenStatus::InUse, {}}, port),
        openFailureStatus({OpenStatus::NoPermission,
                           QStringLiteral("добавьте себя в группу dialout и войдите заново")},
                          port),
        openFailureStatus({OpenStatus::Missing, {}}, port),
        openFailureStatus({OpenStatus::Failed, QStringLiteral("Ошибка ввода-вывода")}, port),
        portGoneStatus(port),
        portFailedStatus(port, QStringLiteral("Устройство, присоединенное к системе, не работает")),
        cancelledStatus(),
    };
    // Each status puts its text in Connection and its advice in ConnectionAdvice; the streamed
    // text names which status failed to fit.
    for (const ConnectionStatus &status : statuses) {
        window->Connection->setText(status.text);
        EXPECT_TRUE(labelFits(*window->Connection)) << status.text.toStdString();
        window->ConnectionAdvice->setText(status.advice);
        EXPECT_TRUE(labelFits(*window->ConnectionAdvice)) << status.advice.toStdString();
    }
    // The upload progress text at its longest, with the full three-digit percentage.
    window->Connection->setText(QStringLiteral("Залито 100 %"));
    EXPECT_TRUE(labelFits(*window->Connection));
    // The plate is StaticT1's area. Each text shown in StaticT2 must fit its label and also be
    // drawn inside the plate.
    const QRect plate = window->StaticT1->geometry();
    for (const QString &text :
         {QStringLiteral("Обработка файлов..."), QStringLiteral("Передача данных ")}) {
        window->StaticT2->setText(text);
        EXPECT_TRUE(labelFits(*window->StaticT2)) << text.toStdString();
        // textRectOf measures the drawn text rather than the label's frame, so a label wider than
        // the plate still passes as long as its text stays inside.
        EXPECT_TRUE(plate.contains(textRectOf(*window->StaticT2))) << text.toStdString();
    }
    // The countdown follows the transfer text on the same plate.
    EXPECT_LT(textRectOf(*window->StaticT2).right(), textRectOf(*window->ST_wait).left());
    // The countdown's drawn text must also lie inside the same plate.
    EXPECT_TRUE(plate.contains(textRectOf(*window->ST_wait)));
}

TEST_F(WindowLayoutTest, ThePortSelectorShowsWholePortNames)
{
    // initFrom takes the combo box's state, font and palette. This lets subControlRect return the
    // edit field's width as this style draws it, not the width of the whole box.
    QStyleOptionComboBox option;
    option.initFrom(window->ComSelect);
    const QRect field = window->ComSelect->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, window->ComSelect);
    // Each name, the placeholder included, must be no wider in the combo's font than the edit
    // field.
    for (const QString &name :
         {TFmain::kPortPlaceholder, QStringLiteral("ttyUSB10"), QStringLiteral("ttyACM0"),
          QStringLiteral("ttySIM-32"), QStringLiteral("ttySIM-99")})
        EXPECT_LE(window->ComSelect->fontMetrics().horizontalAdvance(name), field.width())
            << name.toStdString();
}

TEST_F(WindowLayoutTest, TheModelButtonsSitInsideTheirFrameBelowItsTitle)
{
    QGroupBox *group = window->RadioGroup1;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    // With the title text and both sub-controls set, the contents rectangle the style returns
    // starts below the drawn title, not at the frame's top edge.
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // Clear of the frame's lines by a pixel or two, whichever style draws them.
    const QRect inside =
        group->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group)
            .adjusted(0, 2, 0, -2);
    // Each model button's whole geometry must lie within the shrunk contents rectangle. The
    // message gives the allowed vertical range.
    for (QRadioButton *model : {window->RadioButton1, window->RadioButton2, window->RadioButton3})
        EXPECT_TRUE(inside.contains(model->geometry()))
            << describe(model) << " outside " << inside.top() << ".." << inside.bottom();
}

// The plate and its texts lie over the table on purpose; everything else
// shown keeps apart.
TEST_F(WindowLayoutTest, NoControlRunsOverAnother)
{
    // Puts a text in the connection label before the check, then excludes the plate and its two
    // texts, which overlap the table by design.
    window->Connection->setText(QStringLiteral("Устройство не опознано"));
    EXPECT_EQ(overlaps(*window, {window->StaticT1, window->StaticT2, window->ST_wait}),
              std::vector<std::string>());
}
