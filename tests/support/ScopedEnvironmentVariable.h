// Sets or removes an environment variable for the lifetime of the object and then puts back what
// was there before, so that a failing test cannot leave the process's environment changed for the
// tests after it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

class ScopedEnvironmentVariable {
public:
    // Sets the variable to value.
    ScopedEnvironmentVariable(std::string name, const std::string& value)
        : name(std::move(name)), previous(Read(this->name)) {
        setenv(this->name.c_str(), value.c_str(), 1);
    }
    // Removes the variable.
    explicit ScopedEnvironmentVariable(std::string name)
        : name(std::move(name)), previous(Read(this->name)) {
        unsetenv(this->name.c_str());
    }
    ~ScopedEnvironmentVariable() {
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    static std::optional<std::string> Read(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::string name;
    std::optional<std::string> previous;
};
