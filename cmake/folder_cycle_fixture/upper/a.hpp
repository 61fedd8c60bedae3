#pragma once

#include "lower/b.hpp"
