/*
 * Drives the C interface of a solver session with serialized models and parameters, as a foreign
 * caller would. solve_bytes makes the call, decodes the returned buffer and frees it, while
 * collect gathers the solutions reported during the search. The tests cover null handles, reuse of
 * one session, unreadable bytes, an early stop and an exception thrown from the callback.
 */
#include "cp_sat/src/ffi/native_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::cp_sat {
namespace {

struct Collected {
  std::vector<CpSolverResponse> solutions;
};

// The bytes are parsed into a separate message, so nothing kept here points into the solver's
// buffer after the callback returns. A failed ASSERT leaves just this function and does not stop
// the search.
void collect(void* user_data, const uint8_t* bytes, uint64_t len) {
  CpSolverResponse response;
  ASSERT_TRUE(response.ParseFromArray(bytes, static_cast<int>(len)));
  static_cast<Collected*>(user_data)->solutions.push_back(response);
}

// A null collected also passes a null function, which asks for no reports. The caller owns the
// returned buffer and must release it with std::free once it is decoded.
CpSolverResponse solve_bytes(void* session, const std::string& model, const std::string& params,
                             Collected* collected) {
  uint64_t length = 0;
  uint8_t* buffer = cp_sat_session_solve(
      session, reinterpret_cast<const uint8_t*>(model.data()), static_cast<int32_t>(model.size()),
      reinterpret_cast<const uint8_t*>(params.data()), static_cast<int32_t>(params.size()),
      collected, collected == nullptr ? nullptr : &collect, &length);
  CpSolverResponse response;
  EXPECT_NE(buffer, nullptr);
  EXPECT_TRUE(response.ParseFromArray(buffer, static_cast<int>(length)));
  std::free(buffer);
  return response;
}

std::string one_variable_model() {
  ModelBuilder builder;
  // The cost is 2 when the variable is false and 0 when it is true, so the optimum is 0.
  builder.minimize(LinearExpr::from_weighted_literal(negated(builder.new_bool_var()), 2));
  return builder.model().SerializeAsString();
}

TEST(NativeSessionTest, NullHandlesAreHarmless) {
  cp_sat_session_free(nullptr);
  cp_sat_session_stop(nullptr);
  // A nonzero start shows that the call writes the length even when it returns null.
  uint64_t length = 99;
  EXPECT_EQ(cp_sat_session_solve(nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, &length),
            nullptr);
  EXPECT_EQ(length, 0u);
}

TEST(NativeSessionTest, SolveWithASolutionFunctionForwardsEverySolution) {
  void* session = cp_sat_session_create();
  ASSERT_NE(session, nullptr);
  Collected collected;
  const CpSolverResponse response = solve_bytes(session, one_variable_model(), "", &collected);
  EXPECT_EQ(response.status(), OPTIMAL);
  EXPECT_EQ(response.objective_value(), 0);
  // How many solutions come before the optimum is left open; just the last one has to have its
  // cost.
  ASSERT_FALSE(collected.solutions.empty());
  EXPECT_EQ(collected.solutions.back().objective_value(), 0);
  cp_sat_session_free(session);
}

TEST(NativeSessionTest, SecondSolveWithoutAFunctionCallsNothingBack) {
  void* session = cp_sat_session_create();
  Collected collected;
  solve_bytes(session, one_variable_model(), "", &collected);
  const std::size_t after_first = collected.solutions.size();
  // Same session and model, now with no function: a callback kept from the first solve would make
  // the count grow.
  const CpSolverResponse response = solve_bytes(session, one_variable_model(), "", nullptr);
  EXPECT_EQ(response.status(), OPTIMAL);
  EXPECT_EQ(collected.solutions.size(), after_first);
  cp_sat_session_free(session);
}

TEST(NativeSessionTest, BytesThatDoNotParseAreAnInvalidModel) {
  void* session = cp_sat_session_create();
  const std::string garbage = "\xff\xff\xff";
  const CpSolverResponse bad_model = solve_bytes(session, garbage, "", nullptr);
  EXPECT_EQ(bad_model.status(), MODEL_INVALID);
  EXPECT_NE(bad_model.solution_info().find("CpModelProto"), std::string::npos);
  // Unreadable parameters get the same status even though the model here parses.
  const CpSolverResponse bad_params = solve_bytes(session, one_variable_model(), garbage, nullptr);
  EXPECT_EQ(bad_params.status(), MODEL_INVALID);
  cp_sat_session_free(session);
}

// A stop that comes while the caller encodes the model keeps the model from being read: even
// bytes that would not parse answer that the search was stopped.
TEST(NativeSessionTest, AStopBeforeTheSolveLeavesTheModelUnread) {
  void* session = cp_sat_session_create();
  cp_sat_session_stop(session);
  const CpSolverResponse response = solve_bytes(session, "\xff\xff\xff", "", nullptr);
  EXPECT_EQ(response.status(), UNKNOWN);
  EXPECT_EQ(response.solution_info(), "stopped before the search");
  cp_sat_session_free(session);
}

TEST(NativeSessionTest, ExceptionDuringTheSolveIsAnInternalFailureNamingIt) {
  void* session = cp_sat_session_create();
  const std::string model = one_variable_model();
  uint64_t length = 0;
  // The lambda captures nothing, so it converts to a C function pointer. Its exception has to be
  // caught inside the call and turned into text.
  uint8_t* buffer = cp_sat_session_solve(
      session, reinterpret_cast<const uint8_t*>(model.data()), static_cast<int32_t>(model.size()),
      nullptr, 0, nullptr,
      [](void*, const uint8_t*, uint64_t) { throw std::runtime_error("the sink is full"); },
      &length);

  ASSERT_NE(buffer, nullptr);
  CpSolverResponse response;
  EXPECT_TRUE(response.ParseFromArray(buffer, static_cast<int>(length)));
  std::free(buffer);
  // The solution whose report failed had been found: it is kept, with the failure.
  EXPECT_EQ(response.status(), FEASIBLE);
  EXPECT_EQ(response.solution_size(), 1);
  // The failure is appended after the response's other text, so the test matches the end.
  EXPECT_TRUE(response.solution_info().ends_with("; internal solver failure: the sink is full"))
      << response.solution_info();
  // The session is free again for the next solve.
  EXPECT_EQ(solve_bytes(session, one_variable_model(), "", nullptr).status(), OPTIMAL);
  cp_sat_session_free(session);
}

TEST(NativeSessionTest, EmptyResponseBytesDecodeToTheEmptyResponse) {
  CpSolverResponse response;
  ASSERT_TRUE(response.ParseFromArray("", 0));
  EXPECT_EQ(response.status(), UNKNOWN);
  EXPECT_TRUE(response.solution().empty());
  EXPECT_EQ(response.objective_value(), 0);
  // Default values take no bytes, so a length of 0 is a valid encoding and does not by itself mean
  // that no response came.
  EXPECT_EQ(response.ByteSizeLong(), 0u);
}

}  // namespace
}  // namespace tessaryn::cp_sat
