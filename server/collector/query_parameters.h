#pragma once
// The parameters of a query string, with the escaping undone: "%XX" as that
// byte and "+" as a blank.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bookar::collector {

class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string unescapeQueryText(std::string_view text);  // throws QueryError on a bad "%" sequence
// Empty pieces (as after "?&") are skipped; a parameter given twice, or a bad
// escape, throws QueryError naming it.
std::map<std::string, std::string, std::less<>> parseQuery(std::string_view query);

}  // namespace bookar::collector
