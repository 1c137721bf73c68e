#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sx::astro {

// Where the astrometry writes the messages of its refusals (a date outside the span of
// the stored series): the screen in the program, a recorder in the tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // One message: its text, then one empty line. Never part of a report.
    virtual void message(std::string_view text) = 0;
};

// Keeps the messages, to be shown after the lines a computation produced before them.
class RecordedMessages final : public MessageSink {
public:
    void message(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

}  // namespace sx::astro
