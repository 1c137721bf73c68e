// Replays the committed fuzz corpus through every target: each input that the fuzzers
// kept must still run clean (under the sanitizers in the sanitizer build).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace sx::fuzz {
namespace {

using Target = void (*)(const std::uint8_t*, std::size_t);

std::size_t replay(const char* name, Target target) {
    const std::filesystem::path folder = std::filesystem::path(SX_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    std::size_t count = 0;
    if (!std::filesystem::exists(folder)) return 0;
    const auto here = std::filesystem::current_path();
    enterScratchDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    const auto scratch = std::filesystem::current_path();
    std::filesystem::current_path(here);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return count;
}

TEST(FuzzCorpus, SettingsFile) { EXPECT_GT(replay("settingsFile", settingsFile), 0u); }
TEST(FuzzCorpus, ZoneAngleDate) { EXPECT_GT(replay("zoneAngleDate", zoneAngleDate), 0u); }
TEST(FuzzCorpus, DateAndFormatting) { EXPECT_GT(replay("dateAndFormatting", dateAndFormatting), 0u); }
TEST(FuzzCorpus, CatalogueFile) { EXPECT_GT(replay("catalogueFile", catalogueFile), 0u); }
TEST(FuzzCorpus, KeyDecoder) { EXPECT_GT(replay("keyDecoder", keyDecoder), 0u); }
TEST(FuzzCorpus, WholeProgram) { EXPECT_GT(replay("wholeProgram", wholeProgram), 0u); }
TEST(FuzzCorpus, EditionFile) { EXPECT_GT(replay("editionFile", editionFile), 0u); }
TEST(FuzzCorpus, CommandLine) { EXPECT_GT(replay("commandLine", commandLine), 0u); }
TEST(FuzzCorpus, SightsFile) { EXPECT_GT(replay("sightsFile", sightsFile), 0u); }

}  // namespace
}  // namespace sx::fuzz
