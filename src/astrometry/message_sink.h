#pragma once

#include <string_view>

namespace sx::astro {

// Where the astrometry writes the messages of its refusals (a date outside the span of
// the stored series): the screen in the program, a recorder in the tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // One message: its text, then one empty line. Never part of a report.
    virtual void message(std::string_view text) = 0;
};

}  // namespace sx::astro
