#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogue_file.h"
#include "data/navigational_stars.h"

namespace sx {

// The navigational stars by the names the nautical almanac prints: its 57 numbered stars
// and Polaris, each with its full name, the shorter form of the daily pages and the usual
// other spellings, tied to its record of the built-in catalogue 1.
using NavigationalStar = data::NavigationalStarName;

// A typed name as the table compares it: its letters in upper case and its digits, every
// other character (blank, apostrophe, full stop, hyphen) left out, so that "Zuben'ubi",
// "ZUBENUBI" and "zuben ubi" are one name, and "Rigil Kent." is "RIGILKENT".
std::string comparableName(std::string_view typed);

// The star whose full name, page name or another usual spelling the typed name is
// (compared as comparableName); null when it is none of them. A name written with the
// wildcards of the catalogue lookup ("?", "_") is never one of them.
const NavigationalStar* navigationalStarNamed(std::string_view typed);

// The stars of which the typed name is the beginning of a name (compared as
// comparableName), each once, in the almanac's order.
std::vector<const NavigationalStar*> navigationalStarsBeginning(std::string_view typed);

// The star a catalogue record holds, when it is the record of catalogue 1 that the table
// ties to it (the same first and second names); null otherwise.
const NavigationalStar* navigationalStarOf(const CatalogueRecord& record);

// "Menkar or Menkent", "Alpheratz, Alphard or Alphecca": the names of candidates.
std::string alternativesText(const std::vector<const NavigationalStar*>& stars);

}  // namespace sx
