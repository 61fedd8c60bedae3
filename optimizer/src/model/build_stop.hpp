#pragma once

#include <functional>

namespace tessaryn::optimizer {

// Asked between the steps of a build; true ends it.
using BuildStop = std::function<bool()>;

}  // namespace tessaryn::optimizer
