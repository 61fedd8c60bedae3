#pragma once

#include "upper/c.hpp"
