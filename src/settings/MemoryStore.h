#pragma once
#include <map>
#include <string>

#include "settings/StoreBackend.h"

namespace pellex {

// A store held in memory, in key order; the simulator and the tests use it.
class MemoryStore final : public StoreBackend {
public:
    std::optional<std::string> Get(const std::string& key) const override
    {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, const std::string& text) override { values_[key] = text; }

    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace pellex
