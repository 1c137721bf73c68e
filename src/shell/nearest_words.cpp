/*
 * Suggests known words for a mistyped one. Both sides are folded to capitals with blanks and
 * punctuation dropped. Cheap length checks prune the candidates and editDistance measures the
 * rest. A survivor is skipped when it and a word already kept are prefixes one of the other, and
 * the results are ordered by distance. alternativesOf joins the chosen words into a phrase for a
 * message.
 */
#include "shell/nearest_words.h"

#include <algorithm>
#include <utility>

namespace sx {

namespace {

std::string folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Example: "Alpha Centauri" folds to "ALPHACENTAURI"; bytes from 0x80 up pass unchanged,
        // so they are kept but not folded.
        if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80) out += c;
    }
    return out;
}

// The optimal string alignment distance: edits with a swap of neighbours counted once.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours costs one: "FOMALHAUT" against "FOMALAHUT" gives 1 instead of
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

}  // namespace

std::vector<std::string> nearestWords(std::string_view typed, const std::vector<std::string>& known, std::size_t most) {
    const std::string t = folded(typed);
    // The 64-letter limit bounds the distance table at 65 by 65 entries.
    if (t.empty() || t.size() > 64) return {};
    // One change per four letters, never fewer than one: 9 letters allow 2, and 3 letters allow 1.
    const std::size_t allowed = std::max<std::size_t>(1, t.size() / 4);
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const std::string& word : known) {
        const std::string w = folded(word);
        if (w.empty() || w.size() > 64) continue;
        // The difference in length is a lower bound of the distance, so this skips the table for
        // words that cannot be near.
        const std::size_t gap = w.size() > t.size() ? w.size() - t.size() : t.size() - w.size();
        if (gap > allowed) continue;
        const std::size_t distance = editDistance(t, w);
        if (distance > allowed) continue;
        // A name and its shortened form (FOMALHAU, the catalogue's 8 letters) are one.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            const std::string g = folded(f.second);
            return g.rfind(w, 0) == 0 || w.rfind(g, 0) == 0;
        });
        // Of such a pair, only the one met first in `known` is kept, even when a later one is
        // closer.
        if (!seen) found.emplace_back(distance, word);
    }
    // stable_sort keeps the order of `known` among words at the same distance.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> words;
    for (const auto& f : found) {
        if (words.size() == most) break;
        words.push_back(f.second);
    }
    return words;
}

std::string alternativesOf(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) text += k + 1 == words.size() ? " or " : ", ";
        text += words[k];
    }
    return text;
}

}  // namespace sx
