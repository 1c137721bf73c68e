#pragma once

#include <array>

namespace sx::data {

// A navigational star as the nautical almanac names it, and the record of the built-in
// catalogue 1 that holds it.
struct NavigationalStarName {
    int number;                  // the almanac's number 1..57; 0 for Polaris
    const char* name;            // full name: "Rigil Kentaurus"
    const char* pageName;        // the shorter form the daily pages print: "Rigil Kent."
    const char* catalogueName1;  // name1 of its catalogue record: "ALP  CEN"
    const char* catalogueName2;  // name2 of its catalogue record: "RIGIL KE"
};

extern const std::array<NavigationalStarName, 58> kNavigationalStarNames;

}  // namespace sx::data
