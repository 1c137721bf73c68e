#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/edition_library.h"
#include "events/phenomena.h"

namespace sx::test {

inline constexpr double kSecond = 1.0 / 86400.0;

// The phenomena searched across the editions of the repository, as the command line
// joins them.
class PhenomenaFixture : public ::testing::Test {
protected:
    PhenomenaFixture() : library_(std::string(SX_SOURCE_DIR) + "/editions/DE405.SXE") { caches_.library = &library_; }

    // The phenomena of the groups in `days` days from 0h UT of a date; `request` gives
    // the rest (a place, the paths, delta T). A search that fails fails the test.
    PhenomenaResult search(int year, int month, int day, double days, unsigned groups, PhenomenaRequest request = {}) {
        request.startUt = astro::julianDateOf(year, month, day);
        request.endUt = request.startUt + days;
        request.groups = groups;
        astro::RecordedMessages messages;
        PhenomenaResult r = findPhenomena(request, caches_, messages);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(messages.texts.empty());
        return r;
    }

    static std::vector<Phenomenon> only(const std::vector<Phenomenon>& list, PhenomenonKind kind) {
        std::vector<Phenomenon> out;
        for (const Phenomenon& p : list)
            if (p.kind == kind) out.push_back(p);
        return out;
    }

    astro::EditionLibrary library_;
    astro::AstrometryCaches caches_;
};

}  // namespace sx::test
