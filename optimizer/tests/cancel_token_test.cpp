/*
 * Checks that a cancel token runs the stop callback registered with it, and that this ends a
 * running solve. The first tests count callback calls around the life of the registrations. The
 * last ones register a real solver session, cancel it from another thread or beforehand, and
 * measure how long the solve takes on a model too hard to finish.
 */
#include "optimizer/src/solve/cancel_token.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {
namespace {

TEST(CancelTokenTest, RegistrationBeforeDuringAndAfterACancel) {
  auto token = CancelToken::create();
  EXPECT_FALSE(token->is_cancelled());
  int first_calls = 0;
  int second_calls = 0;
  {
    StopRegistration first = token->register_stop([&] { ++first_calls; });
    EXPECT_TRUE(first.armed());
    // A second registration replaces the first without calling it.
    StopRegistration second = token->register_stop([&] { ++second_calls; });
    token->cancel();
    EXPECT_EQ(first_calls, 0);
    EXPECT_EQ(second_calls, 1);
  }
  EXPECT_TRUE(token->is_cancelled());
  // A repeated cancel must not run the callback again.
  token->cancel();
  EXPECT_EQ(second_calls, 1);

  int late_calls = 0;
  // Registering on a token that is already cancelled runs the callback at once, and leaves nothing
  // armed for later.
  StopRegistration late = token->register_stop([&] { ++late_calls; });
  EXPECT_FALSE(late.armed());
  EXPECT_EQ(late_calls, 1);
}

TEST(CancelTokenTest, CancelAfterTheLastRegistrationCallsNothing) {
  auto token = CancelToken::create();
  int calls = 0;
  {
    StopRegistration registration = token->register_stop([&] { ++calls; });
  }
  // The registration ended with the block above and took its callback with it, so the captured
  // counter is not touched.
  token->cancel();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(token->is_cancelled());
}

// A model whose proof takes far longer than any test: pigeons into too few holes.
cp_sat::CpModelProto hard_model() {
  cp_sat::ModelBuilder builder;
  constexpr int kPigeons = 13;
  constexpr int kHoles = 12;
  std::vector<std::vector<cp_sat::Literal>> in(kPigeons);
  for (auto& pigeon : in) {
    cp_sat::LinearExpr somewhere;
    for (int hole = 0; hole < kHoles; ++hole) {
      pigeon.push_back(builder.new_bool_var());
      somewhere.add_literal(pigeon.back());
    }
    // Each pigeon sits in exactly one hole. With at most one pigeon per hole below, 13 pigeons
    // cannot fit into 12 holes, so the model has no solution.
    builder.add_linear_constraint(std::move(somewhere), 1, 1);
  }
  for (int hole = 0; hole < kHoles; ++hole) {
    std::vector<cp_sat::Literal> sharing;
    for (const auto& pigeon : in) sharing.push_back(pigeon[hole]);
    builder.add_constraint(cp_sat::AtMostOne{sharing});
  }
  return builder.model();
}

// Returns the seconds the solve took. A negative cancel_after starts no cancelling thread.
double solve_registered(const std::shared_ptr<CancelToken>& token, double cancel_after) {
  cp_sat::CpSatSession session;
  // Declared after the session and so destroyed before it: the callback is withdrawn while the
  // session still exists.
  StopRegistration registration = token->register_stop(stop_handle_for(session));
  std::thread canceller;
  if (cancel_after >= 0) {
    canceller = std::thread([token, cancel_after] {
      std::this_thread::sleep_for(std::chrono::duration<double>(cancel_after));
      token->cancel();
    });
  }
  const auto start = std::chrono::steady_clock::now();
  session.solve(hard_model(), solver_parameters(30.0));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Destroying a joinable thread would end the program. The time is taken before the join, so
  // waiting for the canceller does not count.
  if (canceller.joinable()) canceller.join();
  return seconds;
}

TEST(CancelTokenTest, ACancelStopsTheRegisteredSolve) {
  auto during = CancelToken::create();
  // The time limit is 30 seconds, so an end within 10 points to the cancel and not to the limit.
  EXPECT_LT(solve_registered(during, 0.3), 10.0);

  auto before = CancelToken::create();
  before->cancel();
  // Here the stop handle runs during registration, before solve is called, so the session has to
  // honour a stop that came first.
  EXPECT_LT(solve_registered(before, -1), 5.0);
}

}  // namespace
}  // namespace tessaryn::optimizer
