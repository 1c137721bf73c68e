#pragma once

#include "astrometry/message_sink.h"

namespace sx::test {

using RecordedMessages = astro::RecordedMessages;

}  // namespace sx::test
