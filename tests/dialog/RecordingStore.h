#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "settings/StoreBackend.h"

namespace pellex::test {

// A store in memory that remembers every write in order, and can be made to
// fail from a given write on, as a full disk would.
class RecordingStore final : public StoreBackend {
public:
    std::optional<std::string> Get(const std::string& key) const override
    {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, const std::string& text) override
    {
        if (failFromWrite_ >= 0 && static_cast<int>(writes_.size()) >= failFromWrite_) {
            throw StoreError("PellexSaver.ini: No space left on device");
        }
        writes_.emplace_back(key, text);
        values_[key] = text;
    }

    // Seeds a value without counting it as a write.
    void Preset(const std::string& key, const std::string& text) { values_[key] = text; }
    // Writes number n (0-based) and every later one throw; -1 never.
    void FailFromWrite(int n) { failFromWrite_ = n; }

    const std::vector<std::pair<std::string, std::string>>& Writes() const { return writes_; }
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> writes_;
    int failFromWrite_ = -1;
};

}  // namespace pellex::test
