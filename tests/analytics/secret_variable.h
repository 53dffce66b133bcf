#pragma once
// The variable the analytics secret may come from, set for the life of the object.
#include <cstdlib>
#include <optional>
#include <string>

#include "common/analytics_secret.h"

namespace bookar::test_support {

// Sets the variable for one test and puts back what was there.
class SecretVariable {
public:
    explicit SecretVariable(const char* value) {
        if (const char* old = std::getenv(analyticsSecretVariable)) previous_ = old;
        if (value)
            setenv(analyticsSecretVariable, value, 1);
        else
            unsetenv(analyticsSecretVariable);
    }
    ~SecretVariable() {
        if (previous_)
            setenv(analyticsSecretVariable, previous_->c_str(), 1);
        else
            unsetenv(analyticsSecretVariable);
    }

private:
    std::optional<std::string> previous_;
};

}  // namespace bookar::test_support
