#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pellex {

// Keys with their texts, in the order they are written.
using StoreEntries = std::vector<std::pair<std::string, std::string>>;

// A per-user store of text values, one section, addressed by key.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // The stored text, or nothing when the key has never been written.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // Creates or replaces every key, in order; the other keys stay as they
    // are. All or nothing: when it throws, the store holds none of them, so
    // that a failure never leaves a mix of old and new values.
    virtual void SetMany(const StoreEntries& entries) = 0;
    void Set(const std::string& key, const std::string& text) { SetMany({{key, text}}); }
};

// The backing store could not be read or written (unreadable file, bad
// format, full disk ...). The message says which file and why.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pellex
