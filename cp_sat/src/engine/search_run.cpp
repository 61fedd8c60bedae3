// One search: clasp is started on the program, its output read as it comes, every strictly
// improving model handed to the callback, and the child stopped on request or at the deadline
// (SIGINT, then SIGKILL a second later) and reaped before the final response is built. An
// optimisation runs in rounds: a round that stops improving is ended and clasp starts again
// from the best solution.

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"
#include "cp_sat/src/engine/search_run.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGraceAfterInterrupt = std::chrono::seconds(1);
// An optimisation round that finds nothing better for this long is ended, and the next one
// starts from the best solution (as a hint) with fresh learning; each round waits longer.
constexpr auto kFirstPatience = std::chrono::milliseconds(1000);
constexpr double kPatienceGrowth = 1.5;
// Between full rounds, large-neighbourhood rounds: most variables held at the best solution,
// a neighbourhood free, each round a short budget; the neighbourhood grows when rounds end
// without improving or run out of neighbourhood, and shrinks when they run out of time.
constexpr auto kNeighbourhoodBudget = std::chrono::milliseconds(1500);
constexpr int kNeighbourhoodRoundsWithoutGain = 10;
constexpr double kFirstNeighbourhoodShare = 0.1;
constexpr std::int32_t kSmallestNeighbourhood = 10;
constexpr std::uint64_t kNeighbourhoodSeed = 1;
constexpr int kNeighbourhoodDraws = 3;
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

void log_line(std::string_view line) {
  std::string text = "clasp: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

class SearchRun final : public ClaspOutputListener {
 public:
  explicit SearchRun(const SearchContext& context)
      : context_(context),
        may_restart_(context.program.objective.has_minimize &&
                     !context.settings.optimize_with_core),
        lower_bound_(context.program.objective.cost_constant),
        round_program_(&context.program),
        race_(context.local_search),
        random_(kNeighbourhoodSeed) {
    if (context.settings.time_limit) {
      deadline_ = context.start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(*context.settings.time_limit));
    }
    if (context.incumbent != nullptr) {
      best_values_ = *context.incumbent;
      best_inner_ = context.model.has_objective()
                        ? inner_objective(context.model.objective(), *best_values_)
                        : 0;
      last_improvement_ = Clock::now();
    }
  }

  CpSolverResponse run(const std::filesystem::path& clasp) {
    Clock::duration patience = kFirstPatience;
    std::optional<NeighbourhoodPicker> picker;
    if (may_restart_) {
      rows_.emplace(context_.model, &context_.stop_requested);
      picker.emplace(context_.model, *rows_);
    }
    int rounds_without_gain = 0;

    for (int round = 0;; ++round) {
      collect_local_search();
      if (optimum_known_) break;
      if (round > 0 && (context_.stop_requested.load() || past_deadline(Clock::now()))) {
        interrupted_ = true;
        reached_deadline_ = !context_.stop_requested.load();
        break;
      }
      // The neighbourhood's own program: the model with every held variable fixed.
      std::optional<AspifProgram> neighbourhood;
      if (picker && best_values_ && !full_round_due_) {
        if (neighbourhood_size_ == 0) {
          neighbourhood_size_ = std::max<std::int32_t>(
              kSmallestNeighbourhood,
              static_cast<std::int32_t>(kFirstNeighbourhoodShare * picker->variable_count()));
        }
        // A neighbourhood where the objective cannot go below the best solution is drawn again.
        for (int draw = 0; draw < kNeighbourhoodDraws && !neighbourhood; ++draw) {
          neighbourhood =
              neighbourhood_program(picker->pick(*best_values_, neighbourhood_size_, random_));
          if (neighbourhood && cost_below_best(*neighbourhood) < 0) neighbourhood.reset();
        }
      }
      if (context_.stop_requested.load()) {
        interrupted_ = true;  // a stop came while the neighbourhood was translated
        break;
      }
      in_neighbourhood_ = neighbourhood.has_value();
      round_program_ = in_neighbourhood_ ? &*neighbourhood : &context_.program;
      const std::string hint = round_program_->objective_signs +
                               (round == 0 ? context_.program.hint_text : incumbent_hint());
      // Each local search counts as one of the workers while it runs.
      SearchSettings settings = context_.settings;
      if (race_ != nullptr) settings.threads = std::max(1, settings.threads - race_->running());
      std::vector<std::string> arguments = clasp_arguments(settings, !hint.empty(), round);
      // With a best solution, clasp looks only for better ones: a full round that finds none has
      // proven the best optimal.
      bounded_round_ = may_restart_ && best_values_.has_value();
      if (bounded_round_) {
        const Int128 below_best = cost_below_best(*round_program_);
        if (below_best < 0) {
          optimum_known_ = true;
          optimum_source_ = "the best solution reaches the objective's lower bound";
          break;
        }
        arguments.push_back("--opt-mode=opt," + to_text(below_best));
      }
      if (context_.settings.log_search_progress) {
        std::string command = clasp.string();
        for (std::size_t i = 1; i < arguments.size(); ++i) command += " " + arguments[i];
        log_line(command);
      }
      auto process = ClaspProcess::start(clasp, arguments);
      if (!process) return final_response(process.error());
      parser_ = ClaspOutputParser();
      clasp_solving_ = false;
      rounds_ = round + 1;
      kill_at_.reset();
      restarting_ = false;
      round_start_ = Clock::now();
      improved_in_round_ = false;
      round_first_model_.reset();
      solving_since_.reset();
      exchange(*process, program_parts(*round_program_, hint), patience);
      parser_.finish(*this);
      process->wait(kill_at_.value_or(Clock::now() + kGraceAfterInterrupt));
      if (parser_.format_error()) format_error_ = parser_.format_error();
      const bool finished = parser_.result() == ClaspResult::kOptimumFound ||
                            parser_.result() == ClaspResult::kUnsatisfiable;
      if (interrupted_ || optimum_known_ || format_error_ || model_error_) break;
      if (in_neighbourhood_) {
        // A neighbourhood searched to its end without gain was too small; one that ran out of
        // time was too large.
        if (finished && !improved_in_round_) {
          neighbourhood_size_ =
              std::min(picker->variable_count(), neighbourhood_size_ + neighbourhood_size_ / 4 + 1);
        } else if (!finished && !improved_in_round_) {
          neighbourhood_size_ = std::max(kSmallestNeighbourhood, neighbourhood_size_ * 4 / 5);
        }
        if (!finished && parser_.result() == ClaspResult::kNone && !restarting_) {
          break;  // clasp failed; problem_text says why
        }
        rounds_without_gain = improved_in_round_ ? 0 : rounds_without_gain + 1;
        if (rounds_without_gain >= kNeighbourhoodRoundsWithoutGain) {
          full_round_due_ = true;
          rounds_without_gain = 0;
        }
        continue;
      }
      full_result_ = parser_.result();
      if (bounded_round_ && full_result_ == ClaspResult::kUnsatisfiable) {
        optimum_known_ = true;
        optimum_source_ = "clasp found nothing better than the best solution";
      }
      if (!restarting_ || finished) break;
      if (picker) {
        full_round_due_ = false;
      }
      patience = std::chrono::duration_cast<Clock::duration>(patience * kPatienceGrowth);
    }
    return final_response(problem_text());
  }

  void on_model(std::span<const std::int32_t> true_atoms) override {
    std::optional<std::vector<std::int64_t>> values = decode_solution(true_atoms, *round_program_);
    if (!values) {
      model_error_ = "clasp printed a model with atoms the program does not have";
      return;
    }
    if (!round_first_model_) round_first_model_ = Clock::now();
    const Int128 inner =
        context_.model.has_objective() ? inner_objective(context_.model.objective(), *values) : 0;
    offer(std::move(*values), inner);
  }

  void on_lower_bound(std::int64_t cost) override {
    const ObjectiveEncoding& objective = context_.program.objective;
    // A neighbourhood's bound holds for the neighbourhood only.
    if (!objective.has_minimize || in_neighbourhood_) return;
    lower_bound_ =
        std::max(lower_bound_, Int128{objective.cost_unit} * cost + objective.cost_constant);
  }

  void on_other_line(std::string_view line) override {
    if (line == "Solving...") {
      clasp_solving_ = true;
      if (!solving_since_) solving_since_ = Clock::now();
    }
    if (context_.settings.log_search_progress) log_line(line);
  }

 private:
  // A solution better than the best so far becomes the best and goes to the callback; one of
  // clasp's goes to the local search too.
  void offer(std::vector<std::int64_t> values, Int128 inner, bool from_clasp = true) {
    if (best_values_ && inner >= best_inner_) return;
    if (from_clasp && race_ != nullptr && race_->running() > 0) race_->share(values, inner);
    best_values_ = std::move(values);
    best_inner_ = inner;
    last_improvement_ = Clock::now();
    improved_in_round_ = true;
    if (context_.callback != nullptr)
      context_.callback->on_solution(response_with_solution(FEASIBLE));
  }

  // The local search's waiting solution, if any; one that no assignment can beat ends the
  // search.
  void collect_local_search() {
    if (race_ == nullptr) return;
    std::optional<LocalSearchSolution> found = race_->take();
    if (!found) return;
    offer(std::move(found->values), found->objective, false);
    if (found->optimal) {
      optimum_known_ = true;
      optimum_source_ = "the local search reached the objective's lower bound";
      race_->halt();
    }
  }

  // Asks the child to end: no more program, and SIGKILL once the grace time is over.
  void interrupt(ClaspProcess& process, int signal, Clock::time_point now) {
    process.send_signal(signal);
    process.close_input();
    kill_at_ = now + kGraceAfterInterrupt;
  }

  // Writes the program, reads the output, and interrupts the child when asked to, when late,
  // or when the round has found nothing better for `patience`.
  void exchange(ClaspProcess& process, const ProgramParts& program, Clock::duration patience) {
    std::size_t part = 0;     // of the program being written
    std::size_t written = 0;  // of that part
    const std::optional<Clock::time_point>& deadline = deadline_;
    bool killed = false;
    char buffer[1 << 16];
    while (process.output_fd() >= 0 || process.error_fd() >= 0) {
      const Clock::time_point now = Clock::now();
      const bool late = past_deadline(now);
      // A clasp that is still reading the program has no model to print and is ended at once.
      const int final_signal = clasp_solving_ ? SIGINT : SIGKILL;
      if (!kill_at_ && (context_.stop_requested.load() || late)) {
        interrupted_ = true;
        reached_deadline_ = late && !context_.stop_requested.load();
        interrupt(process, final_signal, now);
      }
      if (!kill_at_ && optimum_known_) {
        interrupt(process, final_signal, now);
      }
      std::optional<Clock::time_point> restart_at;
      if (in_neighbourhood_ && !kill_at_) {
        restart_at = std::max(round_start_, last_improvement_) + kNeighbourhoodBudget;
        if (now >= *restart_at) {
          restarting_ = true;
          interrupt(process, SIGINT, now);
        }
      } else if (may_restart_ && best_values_ &&
                 (round_first_model_ || (bounded_round_ && solving_since_)) && !kill_at_) {
        // Counted from the round's first model (or, when it searches below a best solution, from
        // its start of solving), so that reading the program is not its time.
        const Clock::time_point counted_from =
            round_first_model_ ? *round_first_model_ : *solving_since_;
        restart_at = std::max(counted_from, last_improvement_) + patience;
        if (now >= *restart_at) {
          restarting_ = true;
          interrupt(process, SIGINT, now);
        }
      }
      if (kill_at_ && !killed && now >= *kill_at_) {
        process.send_signal(SIGKILL);
        killed = true;
      }
      std::optional<Clock::time_point> wake_at;
      if (!kill_at_) wake_at = deadline;
      if (!kill_at_ && restart_at)
        wake_at = deadline ? std::min(*deadline, *restart_at) : *restart_at;
      if (kill_at_ && !killed) wake_at = kill_at_;

      pollfd fds[4];
      nfds_t count = 0;
      auto watch = [&](int fd, short events) {
        if (fd < 0) return -1;
        fds[count] = {fd, events, 0};
        return static_cast<int>(count++);
      };
      const int wake_slot = watch(context_.wake.fd(), POLLIN);
      const int output_slot = watch(process.output_fd(), POLLIN);
      const int error_slot = watch(process.error_fd(), POLLIN);
      const int input_slot = watch(process.input_fd(), POLLOUT);
      auto ready = [&](int slot) { return slot >= 0 && fds[slot].revents != 0; };

      timespec timeout{};
      if (wake_at) {
        const auto wait = std::max(Clock::duration::zero(), *wake_at - now);
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        timeout.tv_sec = static_cast<time_t>(nanos / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
      }
      if (::ppoll(fds, count, wake_at ? &timeout : nullptr, nullptr) < 0) {
        if (errno == EINTR) continue;
        io_error_ = concat("cannot wait for clasp: ", std::strerror(errno));
        return;  // the process object kills and reaps the child
      }
      if (ready(wake_slot)) {
        context_.wake.drain();
        collect_local_search();
      }
      if (ready(input_slot)) {
        while (part < program.size() && written == program[part].size()) {
          ++part;
          written = 0;
        }
        ssize_t sent = 0;
        if (part < program.size()) {
          const std::size_t chunk = std::min(kWriteChunk, program[part].size() - written);
          sent = ::send(process.input_fd(), program[part].data() + written, chunk,
                        MSG_NOSIGNAL | MSG_DONTWAIT);
          if (sent > 0) written += static_cast<std::size_t>(sent);
        }
        const bool all_written = part + 1 >= program.size() && written == program.back().size();
        // A failed write means the child has gone; its output tells why.
        if (part >= program.size() || all_written ||
            (sent < 0 && errno != EAGAIN && errno != EINTR)) {
          process.close_input();
        }
      }
      if (ready(output_slot)) {
        const ssize_t got = ::read(process.output_fd(), buffer, sizeof buffer);
        if (got > 0) {
          parser_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), *this);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
          process.close_output();
        }
      }
      if (ready(error_slot)) {
        const ssize_t got = ::read(process.error_fd(), buffer, sizeof buffer);
        if (got > 0) {
          keep_error_output(std::string_view(buffer, static_cast<std::size_t>(got)));
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
          process.close_error();
        }
      }
    }
  }

  void keep_error_output(std::string_view bytes) {
    if (context_.settings.log_search_progress) std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    error_tail_.append(bytes);
    if (error_tail_.size() > kErrorTailBytes) {
      error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
    }
  }

  bool past_deadline(Clock::time_point now) const { return deadline_ && now >= *deadline_; }

  // The highest cost in the program's units below the best solution's objective; negative
  // when nothing is below it.
  Int128 cost_below_best(const AspifProgram& program) const {
    const ObjectiveEncoding& objective = program.objective;
    const Int128 room = best_inner_ - objective.cost_constant - 1;
    return room < 0 ? -1 : room / objective.cost_unit;
  }

  // The model with the variables outside `free` fixed to the best solution, translated; none
  // when the translation fails (the full rounds go on).
  std::optional<AspifProgram> neighbourhood_program(const std::vector<bool>& free) const {
    Domains domains = model_domains(context_.model);
    for (std::size_t var = 0; var < domains.size(); ++var) {
      if (!free[var]) domains[var] = {(*best_values_)[var], (*best_values_)[var]};
    }
    domains = propagate_domains(*rows_, std::move(domains), &context_.stop_requested);
    std::expected<AspifProgram, std::string> program =
        translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested);
    if (!program || !program->objective.has_minimize) return std::nullopt;
    return std::move(*program);
  }

  // The best solution as sign modifiers for the next round.
  std::string incumbent_hint() const {
    std::vector<std::optional<std::int64_t>> values(best_values_->begin(), best_values_->end());
    return sign_directives(*round_program_, values);
  }

  // What went wrong, for solution_info; empty when the run was sound.
  std::string problem_text() const {
    if (io_error_) return *io_error_;
    if (format_error_) return *format_error_;
    if (model_error_) return *model_error_;
    if (interrupted_ || parser_.result() != ClaspResult::kNone) return "";
    std::string tail = error_tail_;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
    return tail.empty() ? "clasp ended without a result" : "clasp failed: " + tail;
  }

  bool proven_optimal() const {
    if (!best_values_ || io_error_ || model_error_ || format_error_) return false;
    // Without a minimize statement every model is optimal.
    return !context_.program.objective.has_minimize || optimum_known_ ||
           full_result_ == ClaspResult::kOptimumFound;
  }

  CpSolverResponse final_response(const std::string& problem) const {
    // Without a solution to show for it, a failed run is the engine's failure.
    if (!best_values_ && !problem.empty()) {
      return internal_failure_response(problem, elapsed_seconds());
    }
    CpSolverResponse response;
    if (best_values_) {
      response = response_with_solution(proven_optimal() ? OPTIMAL : FEASIBLE);
    } else if (full_result_ == ClaspResult::kUnsatisfiable && problem.empty()) {
      response.set_status(INFEASIBLE);
    } else {
      response.set_status(UNKNOWN);
      response.set_best_objective_bound(bound_value());
    }
    std::string info = "clasp";
    if (rounds_ > 1) info += "; " + std::to_string(rounds_) + " rounds";
    if (optimum_known_) info += concat("; ", optimum_source_);
    if (reached_deadline_) info += "; time limit reached";
    if (interrupted_ && !reached_deadline_) info += "; stopped";
    if (!problem.empty()) info += "; " + problem;
    response.set_solution_info(info);
    response.set_wall_time(elapsed_seconds());
    return response;
  }

  CpSolverResponse response_with_solution(CpSolverStatus status) const {
    return solution_response(context_.model, *best_values_, best_inner_, status, bound_value(),
                             elapsed_seconds());
  }

  // The best proven bound, never beyond the best solution found.
  double bound_value() const {
    if (!context_.model.has_objective()) return 0;
    const Int128 bound = best_values_ ? std::min(lower_bound_, best_inner_) : lower_bound_;
    return scaled_objective(context_.model.objective(), bound);
  }

  double elapsed_seconds() const {
    return std::chrono::duration<double>(Clock::now() - context_.start).count();
  }

  const SearchContext& context_;
  // Rounds after the first may run: the objective is minimised, not by the core strategy.
  const bool may_restart_;
  std::optional<LinearRows> rows_;  // of the model, for narrowing the neighbourhoods
  std::optional<Clock::time_point> deadline_;
  ClaspOutputParser parser_;
  std::optional<std::vector<std::int64_t>> best_values_;
  Int128 best_inner_ = 0;
  Int128 lower_bound_;  // on the inner objective
  std::optional<Clock::time_point> kill_at_;
  Clock::time_point round_start_;
  Clock::time_point last_improvement_;
  int rounds_ = 0;
  const AspifProgram* round_program_;  // the program of the running round
  LocalSearchRace* race_;              // null when the local search does not run
  bool optimum_known_ = false;         // a solution no assignment can beat was found
  std::string_view optimum_source_;    // how that is known
  bool clasp_solving_ = false;         // this round's clasp has read the program
  std::mt19937_64 random_;
  std::int32_t neighbourhood_size_ = 0;
  bool in_neighbourhood_ = false;  // this round keeps most variables at the best solution
  bool full_round_due_ = false;
  bool improved_in_round_ = false;
  std::optional<Clock::time_point> round_first_model_;
  std::optional<Clock::time_point> solving_since_;  // this round's clasp began to solve
  bool bounded_round_ = false;  // this round's clasp looks only below the best solution
  ClaspResult full_result_ = ClaspResult::kNone;  // of the last round over the whole model
  bool restarting_ = false;   // this round was interrupted to start the next one
  bool interrupted_ = false;  // stopped or out of time
  bool reached_deadline_ = false;
  std::optional<std::string> io_error_;
  std::optional<std::string> model_error_;
  std::optional<std::string> format_error_;
  std::string error_tail_;
};

}  // namespace

CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp) {
  return SearchRun(context).run(clasp);
}

}  // namespace tessaryn::cp_sat::engine
