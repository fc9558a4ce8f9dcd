// Sets an environment variable for the lifetime of the object, so a failing test cannot leave it
// set for the tests after it.
#pragma once

#include <cstdlib>
#include <string>

class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::string& value) : name(std::move(name)) {
        setenv(this->name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable() { unsetenv(name.c_str()); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
};
