// The open aliases and the pipeline behind each.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pipeline.h"

/// Aliases to pipelines, safe from any thread; a pipeline outlives its entry while a command uses it.
class DeviceTable {
public:
    /// The pipeline of `alias`, or null.
    std::shared_ptr<Pipeline> find(const std::string& alias);

    /// Whether `alias` is open.
    bool contains(const std::string& alias);

    /// Adds `pipeline` under `alias`; false, and nothing added, when the alias is taken.
    bool add(const std::string& alias, std::shared_ptr<Pipeline> pipeline);

    /// Removes `alias` and hands back its pipeline, or null when it was not open.
    std::shared_ptr<Pipeline> take(const std::string& alias);

    /// Every open pipeline, as the table holds them now.
    std::vector<std::shared_ptr<Pipeline>> all();

private:
    std::mutex m_;
    std::map<std::string, std::shared_ptr<Pipeline>> pipelines_;
};
