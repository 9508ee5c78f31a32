/*
 * Saves and restores the width and opacity of key points, matched purely by their order along the
 * stripe.
 */
#include "game/mapgen/stripes/KeyPointProps.h"

void SaveKeyPointProps(SKeyPointProps& props, const SVectorStripeObject& stripe) {
    props.clear();
    for (const SVSOPoint& point : stripe.Points) {
        if (point.KeyPoint)
            props.push_back({point.Width, point.Opacity});
    }
}

void RestoreKeyPointProps(const SKeyPointProps& props, SVectorStripeObject& stripe) {
    auto next = props.begin();
    for (SVSOPoint& point : stripe.Points) {
        // Key points beyond the saved pairs keep the values they have; surplus pairs go unused.
        if (next == props.end())
            return;
        if (point.KeyPoint) {
            point.Width = next->Width;
            point.Opacity = next->Opacity;
            ++next;
        }
    }
}
