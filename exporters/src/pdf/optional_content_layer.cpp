/*
 * Rewrites a finished PDF so that each page's drawing becomes marked content tied to one optional
 * content group. The group is created first and listed in the catalog; then each page's content is
 * wrapped and its resources map the name used there to the group. The document is finally written
 * to memory, and an exception from any step becomes the error value.
 */
#include "exporters/src/pdf/optional_content_layer.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace tessaryn::exporters {
namespace {

// The layer's name in each page's resources, as the page's content refers to it.
constexpr std::string_view kResourceName = "/Layer";

void wrap_page_in_layer(QPDFPageObjectHelper& page, QPDFObjectHandle layer) {
  // One content stream, so that the marked content starts and ends in the same stream.
  page.coalesceContentStreams();
  QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
  // The stream is decoded first, since operators cannot be put as plain text around compressed
  // data.
  const std::shared_ptr<Buffer> drawn = contents.getStreamData(qpdf_dl_generalized);
  std::string wrapped = "/OC " + std::string(kResourceName) + " BDC\n";
  wrapped.append(reinterpret_cast<const char*>(drawn->getBuffer()), drawn->getSize());
  // The leading line break separates EMC from the last operator when the content does not end in
  // white space.
  wrapped += "\nEMC\n";
  // The null filter and parameters mark the new data as unfiltered; keeping the old filter entry
  // would make readers try to decompress plain text.
  contents.replaceStreamData(wrapped, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());

  // Passing true copies a dictionary that is inherited or shared, so adding the entry below does
  // not change it for other users.
  QPDFObjectHandle resources = page.getAttribute("/Resources", true);
  if (!resources.isDictionary()) {
    resources = QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
  }
  QPDFObjectHandle properties = resources.getKey("/Properties");
  // An existing dictionary is extended, which keeps the page's other marked-content properties.
  if (!properties.isDictionary()) {
    properties = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Properties", properties);
  }
  properties.replaceKey(std::string(kResourceName), layer);
}

}  // namespace

std::expected<std::string, std::string> put_pages_in_layer(std::string_view pdf,
                                                           std::string_view layer_name) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    // QPDF reads from the caller's bytes without copying them, so they must stay alive until
    // writing ends, as they do within this call.
    document.processMemoryFile("document", pdf.data(), pdf.size());

    // The group has to be an indirect object, so that the catalog and all pages refer to the same
    // one and a viewer can switch them together.
    QPDFObjectHandle layer = document.makeIndirectObject(QPDFObjectHandle::newDictionary(
        {{"/Type", QPDFObjectHandle::newName("/OCG")},
         {"/Name", QPDFObjectHandle::newUnicodeString(std::string(layer_name))}}));
    const auto layers = [&] { return QPDFObjectHandle::newArray({layer}); };
    document.getRoot().replaceKey(
        "/OCProperties", QPDFObjectHandle::newDictionary(
                             {{"/OCGs", layers()},
                              {"/D", QPDFObjectHandle::newDictionary({{"/Order", layers()}})}}));

    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
      wrap_page_in_layer(page, layer);
    }

    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Raises a lower version and leaves a higher one as it is.
    writer.setMinimumPDFVersion("1.5");
    // Derives the file identifier from the content and not from the time, so equal input gives
    // equal output.
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
  } catch (const std::exception& failure) {
    // The PDF library reports by exception; the export reports a value.
    return std::unexpected(std::string(failure.what()));
  }
}

}  // namespace tessaryn::exporters
