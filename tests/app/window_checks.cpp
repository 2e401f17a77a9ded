/*
 * Finds what a user would see wrong in a window by measuring text with the widgets' font metrics
 * against the room their style gives it. shownControls picks the controls to check; clippedTexts,
 * overlaps and outsideTheWindow each walk that list and name every offender through describe, by
 * class, text and geometry. A label with text is judged by where its text lands, not by its whole
 * rectangle.
 */
#include "tests/app/window_checks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// For a push button, the room is the style's contents rectangle less any icon; any other button is
// measured as a radio button would be, with no icon counted.
int buttonTextRoom(const QAbstractButton &button)
{
    if (const auto *push = qobject_cast<const QPushButton *>(&button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect contents =
            push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        // An icon takes its width plus a 4-pixel gap: a 16-pixel icon takes 20.
        const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        return contents.width() - icon;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
}

bool buttonFits(const QAbstractButton &button)
{
    const QFontMetrics metrics = button.fontMetrics();
    // Only a single line is considered: the text's advance must fit the room and one line's height
    // the button's height.
    return metrics.horizontalAdvance(button.text()) <= buttonTextRoom(button)
           && metrics.height() <= button.height();
}

// The controls a user sees: every widget shown, but the insides of the
// table and of the toolbars.
std::vector<QWidget *> shownControls(const QWidget &window)
{
    std::vector<QWidget *> controls;
    // Separate windows are skipped; besides buttons, only direct children of the window count, so
    // widgets nested inside the table or toolbars are left out.
    for (QWidget *child : window.findChildren<QWidget *>())
        if (!child->isWindow() && child->isVisibleTo(&window)
            && (child->parentWidget() == &window
                || qobject_cast<QAbstractButton *>(child) != nullptr))
            controls.push_back(child);
    return controls;
}

} // namespace

QRect textRectOf(const QLabel &label)
{
    const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
    // The rectangle is laid out in the label's contents with its alignment, then moved by pos()
    // into the parent's coordinates.
    const QRect text = label.fontMetrics().boundingRect(
        label.contentsRect(), int(label.alignment()) | wrap, label.text());
    return text.translated(label.pos());
}

bool labelFits(const QLabel &label)
{
    const QRect room = label.contentsRect();
    if (label.wordWrap()) {
        const int wrap = int(Qt::TextWordWrap);
        const QRect wrapped = label.fontMetrics().boundingRect(room, wrap, label.text());
        // A single word wider than the room fails at once, whatever the wrapped height.
        for (const QString &word : label.text().split(QRegularExpression(QStringLiteral("\\s+"))))
            if (label.fontMetrics().horizontalAdvance(word) > room.width())
                return false;
        return wrapped.height() <= room.height();
    }
    // Without word wrap, the one line must fit both in width and in height.
    return label.fontMetrics().boundingRect(label.text()).width() <= room.width()
           && label.fontMetrics().height() <= room.height();
}

std::string describe(const QWidget *control)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    const QRect at = control->geometry();
    // Yields, for example, QPushButton "OK" at 10,20 80x30.
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(control->metaObject()->className()), text)
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .toStdString();
}

std::vector<std::string> clippedTexts(const QWidget &window)
{
    std::vector<std::string> clipped;
    for (QWidget *control : shownControls(window)) {
        const auto *label = qobject_cast<const QLabel *>(control);
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        // Controls with empty text are skipped, as nothing of them can be cut off.
        if ((label && !label->text().isEmpty() && !labelFits(*label))
            || (button && !button->text().isEmpty() && !buttonFits(*button)))
            clipped.push_back(describe(control));
    }
    return clipped;
}

std::vector<std::string> overlaps(const QWidget &window, const std::vector<QWidget *> &overlays)
{
    std::vector<QWidget *> controls;
    for (QWidget *control : shownControls(window))
        if (control->parentWidget() == &window
            && std::find(overlays.begin(), overlays.end(), control) == overlays.end())
            controls.push_back(control);
    const auto areaOf = [](QWidget *control) {
        const auto *label = qobject_cast<QLabel *>(control);
        // A label with no pixmap counts by its text's rectangle, so its empty margins may lie
        // under other controls.
        return label && label->pixmap().isNull() ? textRectOf(*label) : control->geometry();
    };
    std::vector<std::string> found;
    // Each pair is compared once: four controls give six pairs, each overlap reported once.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (areaOf(controls[i]).intersects(areaOf(controls[j])))
                found.push_back(describe(controls[i]) + " and " + describe(controls[j]));
    return found;
}

std::vector<std::string> outsideTheWindow(const QWidget &window)
{
    std::vector<std::string> outside;
    for (QWidget *control : shownControls(window)) {
        // mapTo places a nested control in the window's coordinates, so it is checked against the
        // window's area, not its parent's.
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(place))
            outside.push_back(describe(control));
    }
    return outside;
}
