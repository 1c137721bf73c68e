#pragma once

#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "catalog/object_ref.h"
#include "events/altitude_events.h"
#include "shell/time_zone.h"

namespace sx {

// One local calendar day of the observer's zone and the events in it.
struct LocalDay {
    int year = 0, month = 0, day = 0;
    double midnight = 0.0, nextMidnight = 0.0;  // UT Julian Dates of its 0h and the next day's
    IntervalEvents events;
};

struct LocalDays {
    std::vector<LocalDay> days;  // up to the first day whose places were refused
    astro::RecordedMessages messages;
};

// computeLocalDays — rise, upper transit and set (and the twilights of the Sun) for
// `count` consecutive local dates of `zone` from year-month-day, each event a root of
// the altitude computed with the whole place pipeline (see findEvents).
//   given:    object, latitude and longitude (degrees, east positive), the zone, the
//             first date, the number of dates, whether the twilights are wanted
LocalDays computeLocalDays(const ObjectRef& object, double latitude, double longitude, const TimeZone& zone, int year,
                           int month, int day, int count, bool twilights, astro::AstrometryCaches& caches);

}  // namespace sx
