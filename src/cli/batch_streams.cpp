/*
 * Encodes code page 437 text as UTF-8 or narrow text for the console, and writes buffered standard
 * output and standard error text.
 */
#include "cli/batch_streams.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "terminal/cp437.h"
#include "terminal/standard_output.h"

namespace sx {

bool localeIsUtf8() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string encoded(std::string_view text, bool utf8) { return utf8 ? utf8FromCp437(text) : narrowFromCp437(text, {}); }

int StandardOutputLines::flush() {
    // Once a write has failed, later flushes drop their text and return the same error.
    if (error_ == 0 && !text_.empty()) error_ = writeStandardOutput(text_);
    text_.clear();
    return error_;
}

void ErrorStreamConsole::flush() {
    if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), stderr);
    pending_.clear();
}

}  // namespace sx
