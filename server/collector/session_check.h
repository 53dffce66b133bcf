#pragma once
// Whether an analytics request is genuine: every parameter present, the hash
// over the unescaped values and the secret equal (compared in constant time)
// to the one sent, and every value of a shape the app writes.
#include <optional>
#include <string>
#include <string_view>

#include "server/collector/session_store.h"

namespace bookar::collector {

struct Verdict {
    int status = 0;     // 200 accepted, 400 malformed, 403 refused
    std::string reason; // what was wrong, for the answer and the log; never the secret or the hash
    std::optional<SessionRecord> record;  // when accepted
};

Verdict checkSession(std::string_view query, std::string_view secret);

}  // namespace bookar::collector
