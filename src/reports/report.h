// The lines of info's report: a label padded to one column, then its value.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>

namespace reports {

class Report {
public:
    explicit Report(std::ostream& out) : out_(out) {}
    void line(const std::string& label, const std::string& value)
    {
        // Labels are UTF-8: pad by characters, not bytes.
        const auto characters = std::count_if(label.begin(), label.end(), [](char c) { return (c & 0xC0) != 0x80; });
        out_ << "  " << label << std::string(static_cast<std::size_t>(std::max<long>(1, 19 - characters)), ' ')
             << ": " << value << '\n';
    }

private:
    std::ostream& out_;
};

inline std::string plural(long n, const std::string& word)
{
    return std::to_string(n) + " " + word + (n > 1 ? "s" : "");
}

}  // namespace reports
