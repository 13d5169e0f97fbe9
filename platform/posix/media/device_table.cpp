// The lock covers only the map: a preroll or a state change never holds up another alias.
#include "device_table.h"

#include <utility>

std::shared_ptr<Pipeline> DeviceTable::find(const std::string& alias) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = pipelines_.find(alias);
    return it == pipelines_.end() ? nullptr : it->second;
}

bool DeviceTable::contains(const std::string& alias) { return find(alias) != nullptr; }

bool DeviceTable::add(const std::string& alias, std::shared_ptr<Pipeline> pipeline) {
    std::lock_guard<std::mutex> lock(m_);
    return pipelines_.emplace(alias, std::move(pipeline)).second;
}

std::shared_ptr<Pipeline> DeviceTable::take(const std::string& alias) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = pipelines_.find(alias);
    if (it == pipelines_.end()) {
        return nullptr;
    }
    std::shared_ptr<Pipeline> pipeline = std::move(it->second);
    pipelines_.erase(it);
    return pipeline;
}

std::vector<std::shared_ptr<Pipeline>> DeviceTable::all() {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::shared_ptr<Pipeline>> open;
    open.reserve(pipelines_.size());
    for (const auto& entry : pipelines_) open.push_back(entry.second);
    return open;
}
