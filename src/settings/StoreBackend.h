#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace pellex {

// A per-user store of text values, one section, addressed by key.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // The stored text, or nothing when the key has never been written.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // Creates or replaces the key; the other keys stay as they are.
    virtual void Set(const std::string& key, const std::string& text) = 0;
};

// The backing store could not be read or written (unreadable file, bad
// format, full disk ...). The message says which file and why.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pellex
