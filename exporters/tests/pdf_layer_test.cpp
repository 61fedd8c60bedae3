/*
 * Parses a rendered schedule with qpdf and checks that the content of each page lies inside one
 * shared optional content layer. `crowded_page` yields a document of four pages, `OperationList`
 * turns a page's content stream into operators with their operands, and `drawn_inside` checks the
 * nesting of the marked-content operators. The same bytes are then written to a file and read with
 * pdfinfo and pdftotext, to show that other readers accept them. A second test covers input that
 * is no PDF.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/pdf/optional_content_layer.hpp"
#include "exporters/src/pdf/render_schedule_document.hpp"
#include "exporters/tests/support/command_output.hpp"

namespace tessaryn::exporters {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A page whose crowded position repeats it on four PDF pages.
SchedulePage crowded_page() {
  SchedulePage page;
  page.school_name = "Colegio Ejemplo";
  page.entity_name = "Guardia";
  page.title = "On-call schedule";
  page.days = {{"Monday", domain::DayOfWeek::Monday}};
  // One hundred cells in a position need four pages at 18 cells each, which leaves 100 - 72 = 28
  // that are only counted.
  ScheduleRow row{"08:00",
                  "08:55",
                  {std::vector<ScheduleCell>(100, ScheduleCell{"Ana", std::nullopt, std::nullopt,
                                                               std::nullopt, CellKind::on_call})},
                  std::nullopt};
  page.rows.assign(4, row);
  return page;
}

// The operators of a page's content, each with the operands before it.
struct Operation {
  std::vector<QPDFObjectHandle> operands;
  std::string name;
};

// In a content stream the operands come before their operator, so they are gathered until one
// arrives: `/OC /Name BDC` becomes one operation named BDC with two operands. The using
// declaration keeps the base class's other overload of `handleObject` visible beside the override.
class OperationList : public QPDFObjectHandle::ParserCallbacks {
 public:
  using QPDFObjectHandle::ParserCallbacks::handleObject;
  void handleObject(QPDFObjectHandle object) override {
    if (object.isOperator()) {
      operations.push_back({std::move(operands_), object.getOperatorValue()});
      // A moved-from vector has no specified content, so it is emptied explicitly before the next
      // operator's operands arrive.
      operands_.clear();
    } else {
      operands_.push_back(object);
    }
  }
  void handleEOF() override {}

  std::vector<Operation> operations;

 private:
  std::vector<QPDFObjectHandle> operands_;
};

// Whether the page's whole content is one marked-content sequence of optional content `layer`:
// it opens with `/OC /Name BDC`, Name standing for the layer in the page's resources, and
// closes only with its last operator.
::testing::AssertionResult drawn_inside(QPDFPageObjectHelper page, QPDFObjectHandle layer) {
  OperationList list;
  page.parseContents(&list);
  const std::vector<Operation>& operations = list.operations;
  // Opening and closing the layer already take two operators, and `front` below needs at least
  // one.
  if (operations.size() < 2) return ::testing::AssertionFailure() << "no content";
  Operation first = operations.front();
  if (first.name != "BDC" || first.operands.size() != 2 ||
      !first.operands[0].isNameAndEquals("/OC") || !first.operands[1].isName()) {
    return ::testing::AssertionFailure() << "the content does not open optional content";
  }
  const std::string name = first.operands[1].getName();
  // The name is only a key in the page's resources and may differ between pages, so it is looked
  // up there. `getAttribute` also finds resources inherited from the page tree.
  QPDFObjectHandle named =
      page.getAttribute("/Resources", false).getKey("/Properties").getKey(name);
  // Compares identity, not content: a second group with equal entries would be a different layer
  // to a viewer.
  if (!named.isSameObjectAs(layer)) {
    return ::testing::AssertionFailure() << name << " is not the layer";
  }
  int depth = 0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    // Nested sequences count too, so that their EMC is not taken for the end of the layer.
    if (operations[i].name == "BDC" || operations[i].name == "BMC") ++depth;
    if (operations[i].name == "EMC") --depth;
    // For BDC, q, Q, EMC the depth runs 1, 1, 1, 0 and reaches zero at the last operator, which
    // passes. Another operator after that EMC would be drawn outside the layer and fails here.
    if (depth == 0 && i + 1 < operations.size()) {
      return ::testing::AssertionFailure()
             << "operator " << i << " of " << operations.size() << " closes the layer";
    }
  }
  if (depth != 0) return ::testing::AssertionFailure() << "the layer is never closed";
  return ::testing::AssertionSuccess();
}

TEST(PdfLayer, EveryPageIsDrawnInsideTheOneScheduleLayer) {
  FontFaces fonts;
  const auto bytes = render_schedule_document(crowded_page(), fonts, "2025-03-07");
  ASSERT_TRUE(bytes.has_value()) << bytes.error().text();

  QPDF document;
  // qpdf reads from this buffer without copying it, so `bytes` must outlive `document`. The first
  // argument is only a name for messages.
  document.processMemoryFile("schedule", bytes->data(), bytes->size());
  EXPECT_EQ(document.getPDFVersion(), "1.5");
  QPDFObjectHandle properties = document.getRoot().getKey("/OCProperties");
  ASSERT_TRUE(properties.isDictionary());
  QPDFObjectHandle groups = properties.getKey("/OCGs");
  ASSERT_TRUE(groups.isArray());
  ASSERT_EQ(groups.getArrayNItems(), 1);
  QPDFObjectHandle layer = groups.getArrayItem(0);
  EXPECT_TRUE(layer.getKey("/Type").isNameAndEquals("/OCG"));
  EXPECT_EQ(layer.getKey("/Name").getUTF8Value(), "schedule");
  QPDFObjectHandle order = properties.getKey("/D").getKey("/Order");
  ASSERT_TRUE(order.isArray());
  // The order array is what a viewer lists in its layer panel; a group missing from it could exist
  // without being offered there.
  EXPECT_TRUE(order.getArrayItem(0).isSameObjectAs(layer));

  const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(drawn_inside(pages[i], layer)) << "page " << i + 1;
  }

  // The documents still open and read as before.
  const fs::path file =
      fs::temp_directory_path() / ("tessaryn-layer-" + std::to_string(::getpid()) + ".pdf");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // pdfinfo opens it.
  std::ofstream(file, std::ios::binary) << *bytes;
  const std::string info = testing::command_output("pdfinfo " + testing::shell_quoted(file));
  EXPECT_THAT(info, HasSubstr("Pages:           4\n"));
  EXPECT_THAT(info, HasSubstr("Title:           Guardia \u2014 On-call schedule\n"));
  const std::string text =
      testing::command_output("pdftotext " + testing::shell_quoted(file) + " -");
  EXPECT_THAT(text, HasSubstr("Guardia"));
  // The 28 cells that fit on none of the four pages appear as a count.
  EXPECT_THAT(text, HasSubstr("+28"));
  // Reached even when a check above fails, since those after the write are EXPECTs.
  fs::remove(file);
}

TEST(PdfLayer, ADocumentThatCannotBeReadGivesTheReadersMessage) {
  const auto layered = put_pages_in_layer("not a PDF", "schedule");
  ASSERT_FALSE(layered.has_value());
  EXPECT_FALSE(layered.error().empty());
}

}  // namespace
}  // namespace tessaryn::exporters
