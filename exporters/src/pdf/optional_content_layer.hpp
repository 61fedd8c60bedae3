#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tessaryn::exporters {

// The PDF document with everything drawn on each of its pages inside one optional content
// group (a layer) named `layer_name`, listed in the catalog's optional content properties and
// shown by default. The document is read and written again whole (PDF 1.5, which optional
// content needs); a document that cannot be read gives the reader's message.
std::expected<std::string, std::string> put_pages_in_layer(std::string_view pdf,
                                                           std::string_view layer_name);

}  // namespace tessaryn::exporters
