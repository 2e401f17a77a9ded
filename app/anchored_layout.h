#pragma once

#include <QFlags>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// Keeps a window's stored layout as the window grows beyond it: each widget
// tied here moves with the right or bottom edge, or stretches with it, by
// as much as the window has grown; untied widgets keep their places.
class AnchoredLayout
{
public:
    enum Tie {
        FollowsRight = 1,  // keeps its distance to the right edge
        FollowsBottom = 2, // keeps its distance to the bottom edge
        Widens = 4,        // its width grows with the window's
        Deepens = 8,       // its height grows with the window's
    };
    Q_DECLARE_FLAGS(Ties, Tie)

    // Ties widget as it is placed now, in the stored layout.
    void tie(QWidget *widget, Ties ties);
    // Places every tied widget for a window grown by growth over the stored size.
    void follow(QSize growth) const;

private:
    struct Tied {
        QPointer<QWidget> widget;
        QRect stored;
        Ties ties;
    };
    std::vector<Tied> tied_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchoredLayout::Ties)
