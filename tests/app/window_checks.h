#pragma once

#include <QRect>

#include <string>
#include <vector>

class QLabel;
class QWidget;

// What a user would see wrong in a window: each finding names the control
// and where it is.

// Buttons and labels shown that cannot show their whole text.
std::vector<std::string> clippedTexts(const QWidget &window);

// Controls shown that run over each other, a label counting only where its
// text is; the controls named in overlays may lie over others.
std::vector<std::string> overlaps(const QWidget &window, const std::vector<QWidget *> &overlays);

// Controls shown that reach past the window's own area.
std::vector<std::string> outsideTheWindow(const QWidget &window);

// Whether the label shows its whole text: no line wider, no lines taller.
bool labelFits(const QLabel &label);

// Where a label's text lands, in its parent's coordinates.
QRect textRectOf(const QLabel &label);

std::string describe(const QWidget *control);
