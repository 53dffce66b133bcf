#pragma once
// A store that could not do what was asked: the message names what and why.
#include <stdexcept>

namespace bookar::collector {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database server cannot be reached, or the connection to it was lost:
// the request may succeed again once it is back.
class DatabaseUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace bookar::collector
