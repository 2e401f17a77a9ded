#pragma once

#include <QSize>

class QLabel;
class QWidget;

// The least room in which a control shows its whole text in the font and
// style it is drawn with, its stored size (its minimum size) where that is
// larger. Controls without text keep their minimum size.
QSize leastRoomOf(const QWidget &control);

// The height the lines of a word-wrapped label take at width; 0 for no text.
int wrappedHeightOf(const QLabel &label, int width);
