#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sx {

// A sight as the desk keeps it for the fix: what was typed for it and the observer's
// values it was taken with (UTF-8, as typed), so that a change of the height of eye or
// the zone later does not change a sight already taken.
struct KeptSight {
    std::string body, time, hs, limb, ie, eye, temperature, pressure, zone;
};

// The kept sights as a sights file of the sight report (body,time,hs,limb,ie,eye_m,
// temp_c,pressure_hpa,zone): the file is the record of the evening's sights, which the
// command line reduces alike (starcodexarium sight --sights FILE).
std::string sightsFileText(const std::vector<KeptSight>& sights);

// The sights of such a file; a file that is not one gives a message in `problem` and no
// sights.
std::vector<KeptSight> parseKeptSights(std::string_view text, const std::string& name, std::string& problem);

}  // namespace sx
