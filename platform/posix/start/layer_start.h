// What the layer's start-up started, for the log and the layer's tests.
#pragma once

#include <string>
#include <vector>

namespace layer_start {
/// The parts that start_platform started, in the order it started them; empty before it.
std::vector<std::string> started();
}  // namespace layer_start
