#pragma once

// The whole JSON layer: parsing into buffered values, the reader tables, writing, logs.
#include "json/src/context.hpp"
#include "json/src/document.hpp"
#include "json/src/error.hpp"
#include "json/src/json_lines.hpp"
#include "json/src/key_order.hpp"
#include "json/src/number_format.hpp"
#include "json/src/parser.hpp"
#include "json/src/record_table.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/unit_enum.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"
#include "json/src/writer.hpp"
