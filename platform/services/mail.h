#pragma once
// The phone's e-mail composer: opens a new message for the user to finish
// and send.
#include <string_view>

namespace bookar {

class Mail {
public:
    virtual ~Mail() = default;
    // A message with these fields and one file attached (its path as given;
    // a file that cannot be read leaves the message without it).
    virtual void compose(std::string_view to, std::string_view subject, std::string_view body, bool html,
                         std::string_view attachment) = 0;
};

}  // namespace bookar
