/*
 * Decides whether a query is an authentic, well-formed session and turns it into a record. The
 * hash is checked before the shapes of the values, so a sender without the secret learns nothing
 * about the latter. Each refusal carries a status, a reason and no record.
 */
#include "server/collector/session_check.h"

#include <openssl/crypto.h>

#include "common/md5_hex.h"
#include "server/collector/query_parameters.h"
#include "server/collector/session_fields.h"

namespace bookar::collector {

Verdict checkSession(std::string_view query, std::string_view secret) {
    std::map<std::string, std::string, std::less<>> parameters;
    try {
        parameters = parseQuery(query);
    } catch (const QueryError& e) {
        return {400, std::string("malformed query: ") + e.what(), std::nullopt};
    }
    std::string hashInput;
    for (const SignedField& field : signedFields) {
        auto found = parameters.find(field.name);
        if (found == parameters.end()) return {403, std::string("missing parameter ") + field.name, std::nullopt};
        // The unescaped values are joined in the order of signedFields with nothing between them,
        // and the secret comes last. The sender must do the same or the hashes differ.
        hashInput += found->second;
    }
    auto sent = parameters.find("hash");
    if (sent == parameters.end()) return {403, "missing parameter hash", std::nullopt};
    hashInput += secret;
    const std::string expected = md5Hex(hashInput);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, but needs equal lengths, hence
    // the size test first.
    if (sent->second.size() != expected.size() ||
        CRYPTO_memcmp(sent->second.data(), expected.data(), expected.size()) != 0)
        return {403, "wrong hash", std::nullopt};

    for (const SignedField& field : signedFields)
        if (const char* problem = field.shapeProblem(parameters[field.name]))
            return {400, std::string(field.name) + " " + problem, std::nullopt};
    SessionRecord record;
    // operator[] gives an empty text for an absent name, so a name read here must be in
    // signedFields to have been checked.
    record.appName = parameters["AppName"];
    record.os = parameters["OS"];
    record.country = parameters["Country"];
    record.ip = parameters["IP"];
    record.marker = parameters["Marker"];
    record.timer = parameters["Timer"];
    record.timerSeconds = timerSeconds(record.timer);
    record.counter = countValue(parameters["Counter"]);
    record.device = parameters["Device"];
    record.date = parameters["Date"];
    record.shared = countValue(parameters["Shared"]);
    record.hash = sent->second;
    return {200, "accepted", std::move(record)};
}

}  // namespace bookar::collector
