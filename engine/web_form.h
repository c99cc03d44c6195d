#pragma once
// WebForm: the named fields of a form POST, in the order they were added
// (a name may stand more than once). Integer fields are sent as their
// decimal text. The body is the form encoding "name=value&..." with both
// sides URL-encoded (engine/url_encoding.h), sent as
// application/x-www-form-urlencoded.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/object.h"

namespace zoka::engine {

class WebForm final : public Object {
    ZOKA_HOST_CLASS(WebForm)

public:
    using Field = std::pair<std::string, std::string>;  // UTF-8

    void addField(std::string name, std::string value);
    void addField(std::string name, std::int32_t value);

    const std::vector<Field>& fields() const noexcept { return fields_; }
    std::string encoded() const;

private:
    std::vector<Field> fields_;
};

}  // namespace zoka::engine
