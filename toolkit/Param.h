// A value the host sets. Its name is both the host's parameter name and the GLSL uniform that
// receives the value, so it never changes after construction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ffglqs {

class Param {
public:
    // A standard float (type 10) unless a type code is given.
    static std::shared_ptr<Param> Make();
    static std::shared_ptr<Param> Make(std::string name);
    static std::shared_ptr<Param> Make(std::string name, float value);
    static std::shared_ptr<Param> Make(std::string name, int32_t typeCode, float value);

    Param(std::string name, int32_t typeCode, float value);
    virtual ~Param();

    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    virtual void SetHostValue(float newValue);
    virtual float HostValue() const;

    const std::string& Name() const { return name; }
    int32_t TypeCode() const { return typeCode; }

protected:
    float value;

private:
    const std::string name;
    const int32_t typeCode;
};

// The plugin's parameters in host order: position = host index.
using ParamList = std::vector<std::shared_ptr<Param>>;

} // namespace ffglqs
