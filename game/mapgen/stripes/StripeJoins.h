#pragma once
// Joining a road or river onto another where they meet: the joined stripe
// runs on for two control points into the other one, fading out there, and
// the other stripe fades out at the end where they meet, so that the two
// blend without a seam.

#include "game/map/stripes/VectorStripeObject.h"

// Extends `joined` at its front (or back) by two control points taken from
// `onto` next to onto's front (or back), with the widths of onto's key
// points there and opacity 0 at the new end, makes onto's key point at that
// end transparent, and rebuilds both. Always true.
bool JoinStripes(SVectorStripeObject& joined, bool joinedAtFront, SVectorStripeObject& onto,
                 bool ontoAtFront);
