#pragma once
// The escaping of a value in the analytics address: a blank as "+", every
// byte below 32 or above 126 and each of & ; : < > = ? / \ ! # % + $ , { } |
// ^ [ ] @ " ' ` as "%" and two lower-case hexadecimal digits, everything else
// as it is. The text is taken as its UTF-8 bytes.
#include <string>
#include <string_view>

namespace bookar {

std::string escapeUrl(std::string_view text);

}  // namespace bookar
