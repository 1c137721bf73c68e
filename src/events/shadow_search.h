#pragma once

#include "events/search_context.h"

namespace sx::phenomena_search {

// The solar eclipses of the interval: greatest eclipse, type, gamma, magnitude, the place
// of greatest eclipse, the path's width and the central duration; with the request's
// `paths` the path tables, and with a place what it sees (the contacts C1-C4 and the
// maximum).
void findSolarEclipses(SearchContext& context);

// The occultations of the planets and the bright stars by the Moon, with the latitudes
// they are seen from; with a place, the immersion and the emersion there.
void findOccultations(SearchContext& context);

}  // namespace sx::phenomena_search
