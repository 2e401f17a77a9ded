/*
 * Stores each tied widget's geometry once, and follow() rebuilds every living widget from that
 * stored rectangle rather than its current one, so repeated calls never add up. For example,
 * stored (5, 5, 100×20) with FollowsRight and Deepens, grown by (30, 10), becomes (35, 5, 100×30).
 */
#include "app/anchored_layout.h"

void AnchoredLayout::tie(QWidget *widget, Ties ties)
{
    tied_.push_back({widget, widget->geometry(), ties});
}

void AnchoredLayout::follow(QSize growth) const
{
    for (const Tied &tied : tied_) {
        // A widget deleted since tie() leaves its QPointer null and is skipped.
        if (!tied.widget)
            continue;
        QRect place = tied.stored;
        if (tied.ties & FollowsRight)
            place.translate(growth.width(), 0);
        if (tied.ties & FollowsBottom)
            place.translate(0, growth.height());
        if (tied.ties & Widens)
            place.setWidth(place.width() + growth.width());
        if (tied.ties & Deepens)
            place.setHeight(place.height() + growth.height());
        tied.widget->setGeometry(place);
    }
}
