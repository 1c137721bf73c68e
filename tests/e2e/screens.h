#pragma once

// The screens every end-to-end test meets, as rows of the screen (the shown part of each
// line, from column 2).

#include <string>
#include <vector>

namespace sx::test {

using Rows = std::vector<std::string>;

// Rows of the screen in code page 437, joined as the program writes them.
class Transcript {
public:
    Transcript& add(const Rows& rows);
    Transcript& add(const std::string& row) { return add(Rows{row}); }
    Transcript& empty(int n = 1) { return add(Rows(static_cast<std::size_t>(n), "")); }
    std::string text() const;

private:
    Rows rows_;
};

std::string blanks(int n);

// The title box and the menu: the 25 rows of the main menu (UTF-8 source text).
Rows menuScreen();

// What Quit writes: 25 empty rows and the last line.
Rows quitRows();

inline const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

}  // namespace sx::test
