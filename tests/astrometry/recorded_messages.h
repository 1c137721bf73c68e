#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astrometry/message_sink.h"

namespace sx::test {

// Keeps the messages the astrometry writes, for the tests to look at.
class RecordedMessages final : public astro::MessageSink {
public:
    void message(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

}  // namespace sx::test
