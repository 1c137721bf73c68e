#pragma once

#include <string>
#include <string_view>

#include "shell/file_result.h"

namespace sx {

// The text file that keeps a copy of the report lines. Every line goes to the operating
// system as it is written, so that a line on the screen is a line in the file whatever
// happens to the program afterwards.
class OutputFile {
public:
    // Success, or the reason of a failure in the operating system's words.
    using Result = FileResult;

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    static bool exists(const std::string& path);

    // Creates a new file; never replaces an existing one.
    Result create(const std::string& path);
    // Opens an existing file so that the next line follows its last line.
    Result openForAppend(const std::string& path);
    // Writes one line and its line end.
    Result writeLine(std::string_view line);
    Result close();

    bool isOpen() const { return fd_ >= 0; }

    // Lines are composed in code page 437 and written so; with UTF-8 on, they are
    // translated to UTF-8 on their way into the file.
    void setUtf8(bool on) { utf8_ = on; }

private:
    Result openWith(const std::string& path, int flags);

    int fd_ = -1;
    bool needsLineBreak_ = false;  // the existing last line had no line end
    bool utf8_ = false;
};

}  // namespace sx
