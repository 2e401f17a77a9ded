/*
 * Measures the least size a push button, radio button or unwrapped label needs for its text in its
 * current font and style, and the height of a word-wrapped label at a given width. For buttons the
 * style reports the contents rectangle inside a fixed probe, and the gap between the two is taken
 * as the style's margins.
 */
#include "app/text_room.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Any rect will do: the style's margins around the contents are the same.
const QRect kProbe(0, 0, 200, 60);

QSize textSizeOf(const QWidget &control, const QString &text)
{
    const QFontMetrics metrics = control.fontMetrics();
    // The larger of advance and bounding width covers glyphs drawn past their advance.
    return {std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()),
            metrics.height()};
}

QSize roomOf(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = kProbe;
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QSize text = textSizeOf(button, button.text());
    if (!button.icon().isNull()) {
        text.rwidth() += button.iconSize().width() + 4;
        text.rheight() = std::max(text.height(), button.iconSize().height());
    }
    // With a 60-pixel-wide, 16-high text, a 16×16 icon and a 180×44 contents rect in the 200×60
    // probe, this gives (60+16+4+20)×(16+16) = 100×32.
    return text + kProbe.size() - contents.size();
}

QSize roomOf(const QRadioButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = kProbe;
    option.text = button.text();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    const QSize text = textSizeOf(button, button.text());
    // The indicator lies left of the contents rect, so the width is its left edge plus the text
    // plus the probe's right-hand margin; the height is at least the indicator's.
    return {contents.left() + text.width() + (kProbe.right() - contents.right()),
            std::max(text.height(), button.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight,
                                                                &option, &button))};
}

QSize roomOf(const QLabel &label)
{
    const QMargins margins = label.contentsMargins();
    const int around = 2 * label.margin();
    return textSizeOf(label, label.text())
           + QSize(margins.left() + margins.right() + around,
                   margins.top() + margins.bottom() + around);
}

} // namespace

QSize leastRoomOf(const QWidget &control)
{
    QSize text;
    if (const auto *push = qobject_cast<const QPushButton *>(&control))
        text = roomOf(*push);
    else if (const auto *radio = qobject_cast<const QRadioButton *>(&control))
        text = roomOf(*radio);
    else if (const auto *label = qobject_cast<const QLabel *>(&control);
             label && !label->text().isEmpty() && !label->wordWrap())
        text = roomOf(*label);
    // Each dimension keeps the larger value, so a set minimum size above the text's room wins.
    return control.minimumSize().expandedTo(text);
}

int wrappedHeightOf(const QLabel &label, int width)
{
    if (label.text().isEmpty())
        return 0;
    const QMargins margins = label.contentsMargins();
    const int around = 2 * label.margin();
    // A height of 1 << 20 leaves the text room to wrap without being cut off.
    const QRect room(0, 0, width - margins.left() - margins.right() - around, 1 << 20);
    return label.fontMetrics().boundingRect(room, Qt::TextWordWrap, label.text()).height()
           + margins.top() + margins.bottom() + around;
}
