#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sx {

// nearestWords — the words of `known` closest to `typed` as a misspelling of it: the
// fewest single-letter changes (insertions, deletions, substitutions and swaps of two
// neighbours, letters compared without case, blanks and punctuation left out), at most
// one change in four letters and at least one; the closest first, at most `most`, each
// once. Empty when nothing is near.
std::vector<std::string> nearestWords(std::string_view typed, const std::vector<std::string>& known, std::size_t most = 3);

// "Fomalhaut", "Fomalhaut or Formosa", "Alpheratz, Alphard or Alphecca".
std::string alternativesOf(const std::vector<std::string>& words);

}  // namespace sx
